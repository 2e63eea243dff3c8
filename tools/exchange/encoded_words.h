#pragma once

#include <string>
#include <string_view>

// The text of a mail's header as a person reads it: encoded words (RFC 2047) decoded, in
// UTF-8, ISO-8859-1 or Windows-1252, in Q or B encoding.
namespace kithly::exchange {

struct HeaderText {
  std::string text;          // UTF-8
  bool undecodable = false;  // an encoded word in another character set, left as it was
};

// `raw` with its encoded words decoded and the blanks between two of them dropped. The
// bytes of words in a row are decoded together, since some mailers split a character
// across two words. Bytes outside encoded words are taken as UTF-8 when they are that,
// else as Windows-1252, as older mailers sent them unencoded.
HeaderText decoded_header_text(std::string_view raw);

}  // namespace kithly::exchange
