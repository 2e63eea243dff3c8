#include "book/card_identity.h"

#include <array>
#include <cstdio>

#include "platform/random_bytes.h"

namespace kithly::book {

namespace {

constexpr std::string_view kUidLine = "UID:";
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string new_uid() {
  std::array<std::uint8_t, 16> bytes;
  platform::random_bytes(bytes);
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // the RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return text;
}

std::string uid_payload(std::string_view uid) {
  return std::string(kUidLine).append(uid).append(kLineEnd);
}

std::string uid_of_payload(std::string_view payload) {
  const std::size_t end = payload.find(kLineEnd);
  if (!payload.starts_with(kUidLine) || end == std::string_view::npos) return {};
  return std::string(payload.substr(kUidLine.size(), end - kUidLine.size()));
}

std::string derived_uid(std::uint64_t names_identity, std::uint32_t person) {
  char text[48];
  std::snprintf(text, sizeof text, "kithly-%016llx-%u",
                static_cast<unsigned long long>(names_identity), static_cast<unsigned>(person));
  return text;
}

}  // namespace kithly::book
