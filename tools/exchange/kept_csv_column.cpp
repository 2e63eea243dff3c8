#include "exchange/kept_csv_column.h"

#include "exchange/content_lines.h"

namespace kithly::exchange {

namespace {

// Every line break as a bare LF.
std::string with_lf_breaks(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

VcardProperty kept_csv_column(std::string_view column, std::string_view value, std::size_t line) {
  VcardProperty property;
  property.line = line;
  property.name = "X-CSV";
  property.parameters.emplace_back("X-COLUMN", vcard_parameter_text(column));
  property.value = vcard_text(value);
  return property;
}

std::string vcard_text(std::string_view text) {
  return escaped_text(with_lf_breaks(text));
}

std::string vcard_parameter_text(std::string_view text) {
  std::string out;
  for (char c : with_lf_breaks(text)) {
    if (c == '^')
      out += "^^";
    else if (c == '\n')
      out += "^n";
    else if (c == '"')
      out += "^'";
    else
      out += c;
  }
  return out;
}

}  // namespace kithly::exchange
