#include "exchange/shown_text.h"

#include <gtest/gtest.h>

namespace kithly::exchange {
namespace {

TEST(ShownText, OnlyPrintableUtf8GoesOutAsItIs) {
  using namespace std::string_literals;
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"Anne Smith", "Anne Smith"},
      {"Zürich, Ελλάδα, 東京, 🙂", "Zürich, Ελλάδα, 東京, 🙂"},
      {"\x1b]0;x\x07", "\\x1b]0;x\\x07"},
      {"before\0after"s, "before\\x00after"},
      {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},
      {"\x7f", "\\x7f"},
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},                    // C1 CSI
      {"Z\xfcrich", "Z\\xfcrich"},          // Latin-1, not UTF-8
      {"\xe2\x82", "\\xe2\\x82"},           // a character cut short
      {"\xc0\xaf", "\\xc0\\xaf"},           // an overlong slash
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"abc\xe2\x80\xae"
       "fdp.exe",
       "abc\\xe2\\x80\\xaefdp.exe"},  // right-to-left override
      {"line\xe2\x80\xa8"
       "break",
       "line\\xe2\\x80\\xa8break"},
      {"C:\\path", "C:\\path"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace kithly::exchange
