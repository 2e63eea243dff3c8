#include "exchange/transliteration.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "base/code_page_437.h"
#include "base/utf8.h"
#include "exchange/nearest_letters.h"

namespace kithly::exchange {

namespace {

bool is_utf8(std::string_view text) {
  while (!text.empty())
    if (!base::utf8::take(text)) return false;
  return true;
}

icu::UnicodeString unicode(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
}

bool is_greek(UChar32 c) {
  UErrorCode status = U_ZERO_ERROR;
  return uscript_getScript(c, &status) == USCRIPT_GREEK;
}

bool in_code_page(UChar32 c) {
  return base::unicode_to_cp437(static_cast<char32_t>(c)).has_value();
}

// Null when the transform cannot be made; its text is then replaced as what no script
// gives letters for.
std::unique_ptr<icu::Transliterator> transform(std::string_view id) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> made(
      icu::Transliterator::createInstance(unicode(id), UTRANS_FORWARD, status));
  if (U_FAILURE(status)) return nullptr;
  return made;
}

// Any script in Latin letters, those letters without accents, and the marks, joiners and
// modifier letters that would stand alone then left out.
constexpr std::string_view kToLatin = "Any-Latin; Latin-ASCII; [[:Mn:][:Me:][:Cf:][:Lm:]] Remove";

// Each transform is made once, and only for text that needs it.
const icu::Transliterator* to_latin(bool caseless) {
  thread_local const std::unique_ptr<icu::Transliterator> cased = transform(kToLatin);
  // A script without capitals comes out in small letters; a name in it reads as a name
  // with each word capitalised: Wang Xiao Ming.
  thread_local const std::unique_ptr<icu::Transliterator> titled =
      transform(std::string(kToLatin) + "; Any-Title");
  return caseless ? titled.get() : cased.get();
}

// Letters of a script without capitals: Han, Hangul, kana, Arabic, Hebrew.
bool is_caseless(const icu::UnicodeString& text) {
  bool letters = false;
  for (std::int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    if (u_hasBinaryProperty(text.char32At(i), UCHAR_CASED)) return false;
    letters = letters || u_isalpha(text.char32At(i));
  }
  return letters;
}

bool is_letter_or_digit(char byte) {
  return u_isalnum(static_cast<UChar32>(base::cp437::to_unicode(static_cast<std::uint8_t>(byte))));
}

// The code page 437 bytes for a run of characters the code page lacks.
std::string run_in_cp437(icu::UnicodeString run, bool caseless) {
  if (const icu::Transliterator* latin = to_latin(caseless)) latin->transliterate(run);
  std::string bytes;
  // A run of characters that nothing gives letters for, emoji among them, is one question
  // mark: the field shows that something stood there, a name of emoji alone is not left
  // blank, and a row of emoji does not fill a field.
  bool unknown = false;
  for (std::int32_t i = 0; i < run.length(); i = run.moveIndex32(i, 1)) {
    const UChar32 c = run.char32At(i);
    const bool was_unknown = unknown;
    unknown = false;
    if (std::optional<std::uint8_t> byte = base::unicode_to_cp437(static_cast<char32_t>(c))) {
      bytes.push_back(static_cast<char>(*byte));
    } else if (std::optional<std::string_view> letters =
                   nearest_letters(static_cast<char32_t>(c))) {
      bytes += base::utf8_to_cp437(*letters).value_or("?");
    } else if (u_isUWhiteSpace(c)) {
      bytes.push_back(' ');
    } else {
      if (!was_unknown) bytes.push_back('?');
      unknown = true;
    }
  }
  return bytes;
}

// The run as a change lists it, its control characters written \x1b: a listing that
// echoed them would send them to the user's terminal.
std::string shown(const icu::UnicodeString& run) {
  std::string text;
  for (std::int32_t i = 0; i < run.length(); i = run.moveIndex32(i, 1)) {
    const UChar32 c = run.char32At(i);
    if (u_charType(c) == U_CONTROL_CHAR) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned>(c));
      text += code;
    } else {
      icu::UnicodeString(c).toUTF8String(text);
    }
  }
  return text;
}

}  // namespace

std::optional<std::string> to_cp437(std::string_view utf8, TextConversion& conversion,
                                    std::string& problem) {
  // Most text, and every ASCII text, is in code page 437 as it stands.
  if (std::optional<std::string> bytes = base::utf8_to_cp437(utf8)) return bytes;
  if (!is_utf8(utf8)) {
    problem = "not valid UTF-8";
    return std::nullopt;
  }
  icu::UnicodeString text = unicode(utf8);
  // Composed, a letter and its accent are one character, which the code page may have: é.
  UErrorCode status = U_ZERO_ERROR;
  if (const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status)) {
    icu::UnicodeString composed = nfc->normalize(text, status);
    if (U_SUCCESS(status)) text = composed;
  }
  // The code page has a few Greek letters (Σ, π) but no Greek text: one written in Latin
  // letters whole does not mix the two (Σοφία as Sophia, never Σoφiα).
  bool greek_text = false;
  for (std::int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
    if (is_greek(text.char32At(i)) && !in_code_page(text.char32At(i))) greek_text = true;
  auto kept = [greek_text](UChar32 c) -> std::optional<std::uint8_t> {
    if (greek_text && is_greek(c)) return std::nullopt;
    return base::unicode_to_cp437(static_cast<char32_t>(c));
  };
  std::string out;
  for (std::int32_t i = 0; i < text.length();) {
    if (std::optional<std::uint8_t> byte = kept(text.char32At(i))) {
      out.push_back(static_cast<char>(*byte));
      i = text.moveIndex32(i, 1);
      continue;
    }
    std::int32_t end = i;
    while (end < text.length() && !kept(text.char32At(end))) end = text.moveIndex32(end, 1);
    const icu::UnicodeString run(text, i, end - i);
    const bool caseless = is_caseless(run);
    const std::string bytes = run_in_cp437(run, caseless);
    if (conversion.note_changes)
      conversion.changes.push_back(shown(run) + " as " + base::cp437_to_utf8(bytes));
    // A script without capitals sets no blank between its words and ours: 路5号 is Lu 5
    // Hao, iPhone手机 iPhone Shou Ji.
    const bool apart = caseless && !bytes.empty();
    if (apart && !out.empty() && is_letter_or_digit(out.back()) &&
        is_letter_or_digit(bytes.front()))
      out.push_back(' ');
    out += bytes;
    if (apart && end < text.length() && is_letter_or_digit(bytes.back()) &&
        u_isalnum(text.char32At(end)))
      out.push_back(' ');
    i = end;
  }
  return out;
}

}  // namespace kithly::exchange
