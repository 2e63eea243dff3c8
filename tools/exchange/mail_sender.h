#pragma once

#include <optional>
#include <string>
#include <string_view>

// The sender of a mail (RFC 5322), as its From: header gives it.
namespace kithly::exchange {

// Where the header section of `mail` ends: just past its first empty line; nullopt when
// `mail` has no empty line (yet).
std::optional<std::size_t> header_end(std::string_view mail);

struct MailSender {
  std::string name;     // UTF-8, blanks collapsed; empty when the mail gives none
  std::string address;  // "anne@example.org"
};

struct SenderReading {
  std::optional<MailSender> sender;
  std::string why_not;  // when there is no sender: "the mail has no From: header"
  std::string notice;   // a name that could not be read, and was left out
};

// The first mailbox of the first From: header of `header` (the header section, or the
// whole mail), unfolded: "Name <address>", "address (Name)" or a bare address, the name
// from its quoted strings, comments and encoded words (RFC 2047). A group (RFC 5322
// "Friends: a@b, c@d;") gives its first member. An mbox "From " line before the header is
// passed over.
SenderReading mail_sender(std::string_view header);

}  // namespace kithly::exchange
