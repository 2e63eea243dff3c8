#include "platform/pdf_document.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <array>
#include <cmath>
#include <memory>

#include "base/code_page_437.h"

namespace kithly::platform {
namespace {

constexpr const char* kFontFamily = "DejaVu Sans Mono";
// 12 characters to the inch, as a text filter prints the stream: the 80 columns then keep
// a margin of more than half an inch on A4 and Letter, where every printer can print.
constexpr double kColumnWidth = 72.0 / 12;  // points
constexpr double kLinePitch = 72.0 / 6;
// Only the left margin is reckoned from this; show_line neither cuts nor wraps a longer line. On
// Letter (612 - 576) / 2 is 18 points or 2.5 columns, which is floored to 2 columns, 14.4 points.
constexpr int kColumns = 80;

struct Sheet {
  double width;
  double height;
};

Sheet sheet_of(PaperSize paper) {
  return paper == PaperSize::a4 ? Sheet{595.28, 841.89} : Sheet{612, 792};
}

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// The font at the size whose advance is one column, without hinting so that the page
// keeps the font's own shapes and widths.
void choose_font(cairo_t* context) {
  cairo_select_font_face(context, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(context, options);
  cairo_font_options_destroy(options);
  // Advances grow in proportion to the size once metrics are unhinted, so one measurement is
  // enough: an advance of 60 at size 100 gives 100 * 7.2 / 60 = 12. If nothing can be measured,
  // the probe size stays.
  constexpr double kProbeSize = 100;
  cairo_set_font_size(context, kProbeSize);
  cairo_text_extents_t extents;
  cairo_text_extents(context, "M", &extents);
  if (extents.x_advance > 0)
    cairo_set_font_size(context, kProbeSize * kColumnWidth / extents.x_advance);
}

// The font's glyph for each byte of code page 437.
std::array<unsigned long, 256> glyph_table(cairo_scaled_font_t* font) {
  // A byte whose text does not become exactly one glyph keeps index 0.
  std::array<unsigned long, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    const std::string_view text = base::cp437::to_utf8(static_cast<std::uint8_t>(byte));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, text.data(), static_cast<int>(text.size()),
                                         &glyphs, &count, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS &&
        count == 1)
      table[byte] = glyphs[0].index;
    // cairo allocates the array because it was given a null pointer, so it must be freed on every
    // turn.
    cairo_glyph_free(glyphs);
  }
  return table;
}

// One line, each character at its own column and with its own text so that the text
// reads back as printed.
void show_line(cairo_t* context, const std::array<unsigned long, 256>& glyph_of,
               const std::string& line, double left, double baseline) {
  std::string text;
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  for (std::size_t column = 0; column < line.size(); ++column) {
    const auto byte = static_cast<std::uint8_t>(line[column]);
    const std::string_view character = base::cp437::to_utf8(byte);
    text += character;
    glyphs.push_back({glyph_of[byte], left + static_cast<double>(column) * kColumnWidth, baseline});
    // Each cluster ties the UTF-8 bytes of one character, often more than one, to one glyph.
    // Together the clusters must cover all the text and all the glyphs, or cairo reports an error.
    clusters.push_back({static_cast<int>(character.size()), 1});
  }
  cairo_show_text_glyphs(context, text.data(), static_cast<int>(text.size()), glyphs.data(),
                         static_cast<int>(glyphs.size()), clusters.data(),
                         static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
}

}  // namespace

bool make_pdf(const std::vector<base::PrintedPage>& pages, PaperSize paper, std::string& pdf,
              std::string& error) {
  if (pages.empty()) {
    error = "there is no printed page";
    return false;
  }
  const Sheet sheet = sheet_of(paper);
  // Declared before the surface so that it is destroyed after it: the surface may still write here
  // while it is being closed, on an early return too.
  std::string out;
  Surface surface(
      cairo_pdf_surface_create_for_stream(append_to_string, &out, sheet.width, sheet.height));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, "KITHLY report");
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "KITHLY");
  Context context(cairo_create(surface.get()));
  choose_font(context.get());
  // Needs the size set by choose_font, as the scaled font is taken from the context as it stands.
  const std::array<unsigned long, 256> glyph_of = glyph_table(cairo_get_scaled_font(context.get()));
  cairo_font_extents_t font;
  cairo_font_extents(context.get(), &font);

  // The left margin is whole columns, so that text read back at 12 characters to the inch
  // keeps its columns.
  const double left =
      std::floor((sheet.width - kColumns * kColumnWidth) / 2 / kColumnWidth) * kColumnWidth;
  // With 56 lines of 12 points, Letter leaves (792 - 672) / 2 = 60 points above and below.
  const double top = (sheet.height - base::kPrintedPageLines * kLinePitch) / 2;
  // The characters sit in the middle of their line's height.
  const double baseline_drop = (kLinePitch + font.ascent - font.descent) / 2;
  for (const base::PrintedPage& page : pages) {
    for (std::size_t line = 0; line < page.size(); ++line) {
      // Skips only the drawing; the line still takes up its height, and a page of empty lines
      // still gets its sheet.
      if (page[line].empty()) continue;
      show_line(context.get(), glyph_of, page[line], left,
                top + static_cast<double>(line) * kLinePitch + baseline_drop);
    }
    cairo_show_page(context.get());
  }
  // A cairo context keeps its first error, so one check covers all the drawing; it must be read
  // before the context is let go.
  const cairo_status_t drawn = cairo_status(context.get());
  context.reset();
  // Finishing writes out the rest of the document, so the string is complete only from here on,
  // and a failure to write shows in the status read next.
  cairo_surface_finish(surface.get());
  const cairo_status_t finished = cairo_surface_status(surface.get());
  if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS) {
    error = std::string("cannot make the PDF: ") +
            cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished);
    return false;
  }
  pdf = std::move(out);
  return true;
}

}  // namespace kithly::platform
