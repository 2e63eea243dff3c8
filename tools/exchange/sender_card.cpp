#include "exchange/sender_card.h"

#include "exchange/content_lines.h"

namespace kithly::exchange {

namespace {

std::string_view trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

std::string local_part(const std::string& address) {
  std::string local = address.substr(0, address.rfind('@'));
  if (local.size() >= 2 && local.front() == '"' && local.back() == '"')
    local = local.substr(1, local.size() - 2);
  return local;
}

}  // namespace

std::string sender_card(const MailSender& sender) {
  std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
  const std::size_t comma = sender.name.find(',');
  const std::string_view family = trimmed(std::string_view(sender.name).substr(0, comma));
  const std::string_view given =
      comma == std::string::npos ? "" : trimmed(std::string_view(sender.name).substr(comma + 1));
  const bool family_first =
      !family.empty() && !given.empty() && given.find(',') == std::string_view::npos;
  if (family_first) {
    card += "FN:" + escaped_text(std::string(given) + " " + std::string(family)) + "\r\n";
    card += "N:" + escaped_text(family) + ";" + escaped_text(given) + ";;;\r\n";
  } else {
    card += "FN:" + escaped_text(sender.name.empty() ? local_part(sender.address) : sender.name) +
            "\r\n";
  }
  return card + "EMAIL:" + escaped_text(sender.address) + "\r\nEND:VCARD\r\n";
}

}  // namespace kithly::exchange
