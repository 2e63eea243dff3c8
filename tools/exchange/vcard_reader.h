#pragma once

#include <cstddef>
#include <functional>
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
  std::size_t line = 0;  // where the problem is
  std::string message;
  std::size_t card = 0;  // the line of BEGIN:VCARD of the card left out; 0 for a line outside one
};

// Whether `text` is a vCard file: its first line that is not blank is a line of a card
// (BEGIN:VCARD, and also END:VCARD, VERSION:3.0 or any property), so that a broken card
// gets the errors of a card, never those of a CSV file.
bool is_vcard_file(std::string_view text);

// The cards of a vCard file in file order, read once, a card at a time, holding no more of
// the file than the card being read. A card that cannot be read (a line that is not a
// property, a card inside it, another version, an encoding that cannot be read, a line or the
// card too long to hold, no END:VCARD) is left out whole, up to its END:VCARD, and so is each
// line outside a card; either is an error. A card without a VERSION is read as 2.1.
class VcardReader {
 public:
  // `left_out`, when given, gets the text of each card or line left out as it was in the
  // file, line breaks included, a piece at a time, before next() gives its error.
  explicit VcardReader(TextSource& source,
                       std::function<void(std::string_view)> left_out = nullptr);

  // A line with its folds, and a card (as held, and as written), longer than these is an
  // error.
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
  // The text as it was in the file, kept while it may be left out.
  void keep_text(std::string_view text);
  void hand_on_text();
  void forget_text();
  // The card being read is left out at its end, for the first problem found in it.
  void refuse_card(std::size_t line, std::string message);
  Result end_card(Vcard& out);
  Result leave_out(VcardFileError error);

  TextLines lines_;
  std::function<void(std::string_view)> left_out_;
  std::string ahead_;  // the next line, read to see whether it continues this one
  std::string_view ahead_break_;
  bool have_ahead_ = false;
  bool ahead_too_long_ = false;
  std::size_t line_ = 0;  // of the last line taken
  std::optional<Vcard> card_;
  std::size_t card_bytes_ = 0;
  std::optional<VcardFileError> refused_;  // why the card being read is left out
  // The text of the card, or of the line outside one, being read.
  std::string text_;
  std::size_t text_bytes_ = 0;   // counted whether it is kept or not
  bool text_handed_on_ = false;  // too long to keep: handed on as it is read
  VcardFileError error_;
};

// A text value with its escapes (\n, \N, \, \; and \\) resolved.
std::string unescape_vcard_text(std::string_view value);
// The parts of a structured or list value split at the separators that are not escaped,
// each unescaped.
std::vector<std::string> split_vcard_value(std::string_view value, char separator);

}  // namespace kithly::exchange
