#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/text_lines.h"
#include "exchange/text_source.h"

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
  bool embedded = false;  // base64 data (a picture, a sound, a key), kept as written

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

// Whether `text` is a vCard file: its first line that is not blank is a line of a card
// (BEGIN:VCARD, and also END:VCARD, VERSION:3.0 or any property), so that a broken card
// gets the errors of a card, never those of a CSV file.
bool is_vcard_file(std::string_view text);

// The cards of a vCard file in file order, read once, a card at a time, holding no more of
// the file than the card being read. Errors for lines outside a card, cards without an end
// or of another version, encodings that cannot be read, and lines or cards too long to
// hold. A card without a VERSION is read as 2.1.
class VcardReader {
 public:
  explicit VcardReader(TextSource& source);

  // A line with its folds, and what a card holds, longer than these is an error.
  static constexpr std::size_t kLongestLine = std::size_t{16} << 20;
  static constexpr std::size_t kLongestCard = std::size_t{16} << 20;

  enum class Result { card, error, end };
  // The next card into `card`, or the next error; reading goes on after an error.
  Result next(Vcard& card);
  // After Result::error.
  const VcardFileError& error() const { return error_; }

 private:
  bool peek_line();
  // Adds the line read ahead to `logical` from its byte `skip`; too long past the longest.
  void take_line(std::string& logical, std::size_t skip, bool& too_long);
  bool read_logical(std::string& logical, std::size_t& number, bool& too_long);
  Result fail(std::size_t line, std::string message);

  TextLines lines_;
  std::string ahead_;  // the next line, read to see whether it continues this one
  bool have_ahead_ = false;
  bool ahead_too_long_ = false;
  std::size_t line_ = 0;  // of the last line taken
  std::optional<Vcard> card_;
  std::size_t card_bytes_ = 0;
  VcardFileError error_;
};

// A text value with its escapes (\n, \N, \, \; and \\) resolved.
std::string unescape_vcard_text(std::string_view value);
// The parts of a structured or list value split at the separators that are not escaped,
// each unescaped.
std::vector<std::string> split_vcard_value(std::string_view value, char separator);

}  // namespace kithly::exchange
