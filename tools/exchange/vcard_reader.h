#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// vCard files (versions 2.1, 3.0 and 4.0) read into their cards and properties: lines
// unfolded, parameters named in capitals, 2.1's quoted-printable and CHARSET decoded to
// UTF-8. Values keep their escapes until a reader takes them apart.
namespace kithly::exchange {

struct VcardProperty {
  std::size_t line = 0;  // where the property starts in the file
  std::string group;     // "item1" of "item1.TEL"; empty when none
  std::string name;      // in capitals
  std::vector<std::pair<std::string, std::string>> parameters;  // names in capitals
  std::string value;                                            // UTF-8, escapes as written
  bool embedded = false;  // base64 data (a picture, a sound, a key)

  // The values of a parameter, split at commas; 2.1's bare parameters count as TYPE.
  std::vector<std::string> parameter(std::string_view name) const;
  // Whether TYPE holds `type`, without regard to case.
  bool has_type(std::string_view type) const;
};

struct Vcard {
  std::size_t line = 0;  // of BEGIN:VCARD
  std::string version;
  std::vector<VcardProperty> properties;
};

struct VcardFileError {
  std::size_t line = 0;
  std::string message;
};

// Whether `text` is a vCard file: its first line that is not blank is BEGIN:VCARD.
bool is_vcard_file(std::string_view text);

// The cards of `text` in file order; errors for lines outside a card, cards without an
// end or of another version, and encodings that cannot be read. A card without a
// VERSION is read as 2.1.
std::vector<Vcard> read_vcards(std::string_view text, std::vector<VcardFileError>& errors);

// A text value with its escapes (\n, \N, \, \; and \\) resolved.
std::string unescape_vcard_text(std::string_view value);
// The parts of a structured or list value split at the separators that are not escaped,
// each unescaped.
std::vector<std::string> split_vcard_value(std::string_view value, char separator);

}  // namespace kithly::exchange
