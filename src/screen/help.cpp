#include "screen/help.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "screen/cell_glyphs.h"
#include "screen/layer.h"
#include "screen/overlay.h"

namespace kithly::screen {
namespace {

constexpr std::string_view kTopicMark = "@@";
constexpr int kMaxLines = 20;
constexpr int kMaxWidth = 76;
constexpr std::uint8_t kHelpColour = 0x30;  // black on cyan
constexpr char kUpArrow = '\x18';           // the PC's arrows
constexpr char kDownArrow = '\x19';

std::string trimmed(std::string_view s) {
  std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  std::size_t last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Where the help window goes: below the cursor's row when it fits, else above it, else in
// the middle; from the cursor's column as windows are placed.
Rect near_cursor(platform::Cursor cursor, int rows, int cols) {
  // Row 1 is a placeholder, as only the column matters here and top is set below. With 6 rows, a
  // cursor on row 10 gives rows 11 to 16, and one on row 22 gives rows 16 to 21.
  Rect r = place_window(rows, cols, Position{1, cursor.col}, {cursor.row, cursor.col});
  if (cursor.row + rows <= platform::kScreenRows) {
    r.top = cursor.row + 1;
  } else if (cursor.row - rows >= 1) {
    r.top = cursor.row - rows;
  } else {
    r.top = (platform::kScreenRows - rows) / 2 + 1;
  }
  return r;
}

// On the bottom line of a topic longer than its window: which way more of it lies.
std::string more_sign(bool above, bool below) {
  if (!above && !below) return {};
  std::string sign = " ";
  if (above) sign += kUpArrow;
  if (below) sign += kDownArrow;
  return sign + " More ";
}

std::vector<std::string> lines_to_show(Layer& layer) {
  // Each way of failing has its own message, and the result always has at least one line.
  if (layer.help_file.empty()) return {std::string(kNoHelpFile)};
  std::optional<std::string> file = layer.platform().resources.read_resource(layer.help_file);
  if (!file) return {std::string(kHelpFileMissing)};
  std::optional<std::vector<std::string>> topic = find_help_topic(*file, layer.help_topic);
  if (!topic || topic->empty()) return {std::string(kNoHelpForTopic)};
  return *topic;
}

}  // namespace

std::optional<std::vector<std::string>> find_help_topic(std::string_view file,
                                                        std::string_view topic) {
  std::string wanted = upper(trimmed(topic));
  std::optional<std::vector<std::string>> found;
  bool in_topic = false;
  std::size_t pos = 0;
  // The <= admits a last line without a newline; a file that ends in one yields an extra empty
  // line, which the trimming below removes.
  while (pos <= file.size()) {
    std::size_t end = file.find('\n', pos);
    if (end == std::string_view::npos) end = file.size();
    std::string_view line = file.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.substr(0, kTopicMark.size()) == kTopicMark) {
      // The next mark ends the search, so the first of two topics with the same name wins.
      if (found) break;
      in_topic = upper(trimmed(line.substr(kTopicMark.size()))) == wanted;
      if (in_topic) found.emplace();
      continue;
    }
    if (in_topic) found->emplace_back(line);
  }
  // Blank lines at the end would only make the box taller; those between lines of text stay.
  if (found) {
    while (!found->empty() && trimmed(found->back()).empty()) found->pop_back();
  }
  return found;
}

void show_help(Layer& layer) {
  std::vector<std::string> lines;
  for (const std::string& line : lines_to_show(layer)) {
    std::string bytes = cell_glyphs(line);
    std::replace(bytes.begin(), bytes.end(), '\t', ' ');
    bytes.resize(std::min<std::size_t>(bytes.size(), kMaxWidth));
    lines.push_back(bytes);
  }
  int width = 0;
  for (const std::string& line : lines) width = std::max(width, static_cast<int>(line.size()));
  int shown = std::min(static_cast<int>(lines.size()), kMaxLines);
  Rect box =
      near_cursor(layer.editing_cursor.value_or(layer.cursor), shown + 2, std::max(width + 4, 20));
  Overlay under(layer, box);
  std::optional<platform::Cursor> editing = layer.editing_cursor;
  layer.editing_cursor = platform::Cursor{};
  int first = 0;
  int last_first = static_cast<int>(lines.size()) - shown;
  while (true) {
    draw_box(layer.cells(), box, kHelpColour);
    write_cells(layer.cells(), box.top, box.left + 2, " Help ", std::nullopt);
    for (int i = 0; i < shown; ++i)
      write_cells(layer.cells(), box.top + 1 + i, box.left + 2,
                  lines[static_cast<std::size_t>(first + i)], std::nullopt);
    const std::string more = more_sign(first > 0, first < last_first);
    if (!more.empty())
      write_cells(layer.cells(), box.top + box.rows - 1, box.left + 2, more, std::nullopt);
    int key = layer.read_key();
    if (key == key::kDown && first < last_first) {
      ++first;
    } else if (key == key::kUp && first > 0) {
      --first;
    } else if (key == key::kPgDn && first < last_first) {
      first = std::min(first + shown, last_first);
    } else if (key == key::kPgUp && first > 0) {
      first = std::max(first - shown, 0);
    } else {
      break;
    }
  }
  layer.editing_cursor = editing;
}

}  // namespace kithly::screen
