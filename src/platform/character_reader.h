#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Bytes typed on the terminal turned into characters through the terminal's character set:
// UTF-8, or whatever the locale says (Latin-1, or plain ASCII in the C locale). Bytes that
// make no character of that set are reported, never taken as the end of the input.
namespace kithly::platform {

enum class Charset { utf8, locale };

class CharacterReader {
 public:
  explicit CharacterReader(Charset charset) : charset_(charset) {}

  // One result for each character finished by this byte; nullopt for bytes that make none
  // (they are dropped; a byte that cannot continue a character starts afresh).
  void feed(std::uint8_t byte, std::vector<std::optional<char32_t>>& out);
  // Bytes of a character begun and never finished: given up, one nullopt.
  void give_up(std::vector<std::optional<char32_t>>& out);
  bool unfinished() const { return !pending_.empty(); }

 private:
  void feed_utf8(std::uint8_t byte, std::vector<std::optional<char32_t>>& out);
  void feed_locale(std::uint8_t byte, std::vector<std::optional<char32_t>>& out);
  void reset();

  Charset charset_;
  std::string pending_;  // the bytes of the unfinished character
  std::mbstate_t state_{};
};

}  // namespace kithly::platform
