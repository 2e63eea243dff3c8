#include "exchange/transliteration.h"

#include <gtest/gtest.h>

#include "base/code_page_437.h"

namespace kithly::exchange {
namespace {

// What the data files hold for `utf8`, read back as UTF-8.
std::string stored(std::string_view utf8, TextConversion& conversion) {
  std::string problem;
  std::optional<std::string> bytes = to_cp437(utf8, conversion, problem);
  EXPECT_TRUE(bytes) << utf8 << ": " << problem;
  return bytes ? base::cp437_to_utf8(*bytes) : "";
}

TEST(Transliteration, NamesInEveryScriptAreStoredInTheCodePagesLetters) {
  const struct {
    const char* given;
    const char* kept;
  } cases[] = {
      // Scripts with capitals keep them; Greek is never mixed with the code page's few
      // Greek letters.
      {"Иван Петров", "Ivan Petrov"},
      {"ΣΟΦΊΑ Σοφία", "SOPHIA Sophia"},
      {"Παπαδοπούλου", "Papadopoulou"},
      // Scripts without capitals: each word capitalised, apart from our letters and digits.
      {"דוד כהן", "Dwd Khn"},
      {"محمد علي", "Mhmd Ly"},
      {"王小明", "Wang Xiao Ming"},
      {"海淀区颐和园路5号", "Hai Dian Qu Yi He Yuan Lu 5 Hao"},
      {"iPhone手机", "iPhone Shou Ji"},
      {"やまだ たろう", "Yamada Tarou"},
      {"山田", "Shan Tian"},
      {"김민준", "Gimminjun"},
      // Latin letters: the accents the code page has stay, the others go.
      {"Nguyễn Thị Minh Khai", "Nguyen Thi Minh Khai"},
      {"Lê Văn Hưng", "Lê Van Hung"},
      {"Łukasz Wałęsa", "Lukasz Walesa"},
      {"Erdős Dvořák", "Erdos Dvorák"},
      {"Zoë Müller-Lüdenscheidt, Ñandú, Straße, £5", "Zoë Müller-Lüdenscheidt, Ñandú, Straße, £5"},
      {"Jose\u0301", "José"},
      // What nothing gives letters for: one ? a run, its joiners and selectors left out.
      {"Anne 🎉🎉🎉", "Anne ?"},
      {"❤️ Mom", "? Mom"},
      {"👨‍👩‍👧 family", "? family"},
      {"ශ්‍රී", "?"},
      // Signs, white space, and the code page's Greek letters as signs.
      {"5 € and 3™", "5 EUR and 3TM"},
      {"tab\there\u2003wide", "tab here wide"},
      {"Σ = πr²", "Σ = πr²"},
  };
  for (const auto& c : cases) {
    TextConversion conversion;
    EXPECT_EQ(stored(c.given, conversion), c.kept) << c.given;
    EXPECT_TRUE(conversion.changes.empty()) << c.given;
  }
}

TEST(Transliteration, EachRunReplacedIsNotedWhenAsked) {
  TextConversion conversion{true, {}};
  EXPECT_EQ(stored("Wałęsa, Łukasz 😀", conversion), "Walesa, Lukasz ?");
  EXPECT_EQ(stored("王小明", conversion), "Wang Xiao Ming");
  EXPECT_EQ(stored("Müller", conversion), "Müller");
  // Control characters are listed as codes, never sent to the terminal.
  EXPECT_EQ(stored(std::string("a\x1b]0;x\x07"
                               "b\0",
                               9),
                   conversion),
            "a?]0;x?b?");
  EXPECT_EQ(conversion.changes,
            (std::vector<std::string>{"łę as le", "Ł as L", "😀 as ?", "王小明 as Wang Xiao Ming",
                                      "\\x1b as ?", "\\x07 as ?", "\\x00 as ?"}));
}

TEST(Transliteration, OnlyTextThatIsNotUtf8IsRefused) {
  for (const char* bad : {"Sm\xC3th", "\xC3", "\xED\xA0\x80", "\xF8\x88\x80\x80"}) {
    TextConversion conversion;
    std::string problem;
    EXPECT_FALSE(to_cp437(bad, conversion, problem)) << bad;
    EXPECT_EQ(problem, "not valid UTF-8");
  }
}

}  // namespace
}  // namespace kithly::exchange
