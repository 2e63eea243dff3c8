#include "exchange/encoded_words.h"

#include <optional>

#include "base/utf8.h"
#include "exchange/legacy_charsets.h"

namespace kithly::exchange {

namespace {

struct EncodedWord {
  std::string charset;  // without a language ("UTF-8" of "UTF-8*en")
  std::string bytes;    // decoded, in that character set
  std::size_t length = 0;
};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int base64_digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::optional<std::string> decode_q(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_') {
      out += ' ';
    } else if (text[i] == '=') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = hex_digit(text[i + 1]), low = hex_digit(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::optional<std::string> decode_b(std::string_view text) {
  std::string out;
  unsigned bits = 0;
  int held = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != '='; ++i) {
    const int digit = base64_digit(text[i]);
    if (digit < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<unsigned>(digit);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out += static_cast<char>((bits >> held) & 0xFF);
    }
  }
  for (; i < text.size(); ++i)
    if (text[i] != '=') return std::nullopt;
  return out;
}

// RFC 2047 allows 75 characters; some mailers write longer ones. The bound keeps a header
// full of "=?" from being searched to its end at every one of them.
constexpr std::size_t kLongestWord = 1024;

// The encoded word "=?charset?Q|B?text?=" at the start of `text`.
std::optional<EncodedWord> encoded_word(std::string_view text) {
  if (!text.starts_with("=?")) return std::nullopt;
  text = text.substr(0, kLongestWord);
  const std::size_t charset_end = text.find('?', 2);
  if (charset_end == std::string_view::npos || charset_end + 2 >= text.size() ||
      text[charset_end + 2] != '?')
    return std::nullopt;
  const std::size_t end = text.find("?=", charset_end + 3);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view encoded = text.substr(charset_end + 3, end - charset_end - 3);
  if (encoded.find_first_of(" \t") != std::string_view::npos) return std::nullopt;
  const char encoding = text[charset_end + 1];
  std::optional<std::string> bytes = encoding == 'Q' || encoding == 'q'   ? decode_q(encoded)
                                     : encoding == 'B' || encoding == 'b' ? decode_b(encoded)
                                                                          : std::nullopt;
  if (!bytes) return std::nullopt;
  std::string_view charset = text.substr(2, charset_end - 2);
  charset = charset.substr(0, charset.find('*'));
  return EncodedWord{std::string(charset), std::move(*bytes), end + 2};
}

bool valid_utf8(std::string_view text) {
  while (!text.empty())
    if (!base::utf8::take(text)) return false;
  return true;
}

// Bytes sent without encoding: UTF-8 when they are, else Windows-1252, else ISO-8859-1
// (which reads every byte).
std::string unencoded(std::string_view bytes) {
  if (valid_utf8(bytes)) return std::string(bytes);
  std::optional<std::string> text = charset_to_utf8(bytes, "WINDOWS-1252");
  return text ? *text : *charset_to_utf8(bytes, "ISO-8859-1");
}

bool all_blank(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

HeaderText decoded_header_text(std::string_view raw) {
  HeaderText out;
  std::string pending;  // bytes since the last encoded word
  // Encoded words in a row, of one character set: their bytes and their text as it came.
  bool in_run = false;
  std::string run, run_charset;
  std::string_view run_raw;
  auto end_run = [&] {
    if (!in_run) return;
    std::optional<std::string> text = charset_to_utf8(run, run_charset);
    if (text && valid_utf8(*text)) {
      out.text += *text;
    } else {
      out.text += run_raw;
      out.undecodable = true;
    }
    in_run = false;
    run.clear();
  };
  for (std::size_t i = 0; i < raw.size();) {
    std::optional<EncodedWord> word = encoded_word(raw.substr(i));
    if (!word) {
      pending += raw[i++];
      continue;
    }
    const bool adjacent = in_run && all_blank(pending);
    if (!adjacent || word->charset != run_charset) {
      end_run();
      if (!adjacent) out.text += unencoded(pending);
      run_charset = word->charset;
      run_raw = raw.substr(i, 0);
    }
    pending.clear();
    run += word->bytes;
    run_raw = std::string_view(run_raw.data(), raw.data() + i + word->length - run_raw.data());
    in_run = true;
    i += word->length;
  }
  end_run();
  out.text += unencoded(pending);
  return out;
}

}  // namespace kithly::exchange
