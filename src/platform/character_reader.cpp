/*
 * Builds characters from single bytes, holding a begun one between calls. feed() picks the path by
 * charset: UTF-8 is assembled in pending_ and decoded when whole, while a locale's bytes go
 * through mbrtowc, whose progress lives in state_. There pending_ only records that a character is
 * begun, so both must be cleared together, as reset() does.
 */
#include "platform/character_reader.h"

#include <cwchar>
#include <string_view>

#include "base/utf8.h"

namespace kithly::platform {
namespace {

// Bytes of the UTF-8 character a lead byte starts; 0 for a byte that starts none.
std::size_t utf8_length(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

void CharacterReader::reset() {
  pending_.clear();
  state_ = std::mbstate_t{};
}

void CharacterReader::give_up(std::vector<std::optional<char32_t>>& out) {
  if (pending_.empty()) return;
  reset();
  out.push_back(std::nullopt);
}

void CharacterReader::feed(std::uint8_t byte, std::vector<std::optional<char32_t>>& out) {
  if (charset_ == Charset::utf8) {
    feed_utf8(byte, out);
  } else {
    feed_locale(byte, out);
  }
}

void CharacterReader::feed_utf8(std::uint8_t byte, std::vector<std::optional<char32_t>>& out) {
  // A byte that cannot continue ends the begun character and is then tried as a lead: E2 82 41
  // gives one nullopt, then 'A'.
  if (!pending_.empty() && (byte & 0xC0) != 0x80) give_up(out);
  if (pending_.empty() && utf8_length(byte) == 0) {
    out.push_back(std::nullopt);
    return;
  }
  pending_ += static_cast<char>(byte);
  if (pending_.size() < utf8_length(static_cast<std::uint8_t>(pending_[0]))) return;
  std::string_view whole = pending_;
  out.push_back(base::utf8::take(whole));
  reset();
}

// The C library's wide characters are Unicode code points.
void CharacterReader::feed_locale(std::uint8_t byte, std::vector<std::optional<char32_t>>& out) {
  const char c = static_cast<char>(byte);
  wchar_t wide = 0;
  std::size_t n = std::mbrtowc(&wide, &c, 1, &state_);
  // After an error the conversion state is unspecified, so give_up() resets it before the byte is
  // tried again alone.
  if (n == static_cast<std::size_t>(-1) && !pending_.empty()) {
    give_up(out);
    n = std::mbrtowc(&wide, &c, 1, &state_);
  }
  if (n == static_cast<std::size_t>(-2)) {
    pending_ += c;
    return;
  }
  reset();
  if (n == static_cast<std::size_t>(-1)) {
    out.push_back(std::nullopt);
  } else {
    out.push_back(static_cast<char32_t>(wide));
  }
}

}  // namespace kithly::platform
