/*
 * Checks how labelled lines such as "E-mail: ..." are found in a memo and added to it. labelled
 * splits a line into label and value, and memo_fact sorts the label into a kind of fact.
 * email_addresses gathers the e-mail values from the whole memo, and add_memo_line appends a line
 * or refuses and leaves the memo as it was. Memo lines count from 1.
 */
#include "exchange/memo_labels.h"

#include <gtest/gtest.h>

namespace kithly::exchange {
namespace {

TEST(MemoLabels, LabelledLinesAndTheirFacts) {
  struct Case {
    const char* line;
    const char* label;  // nullptr: not a labelled line
    const char* value;
    // Not looked at when label is nullptr, as the loop moves on before it compares facts.
    MemoFact fact;
  };
  // A label must start the line and be followed by a colon, a blank and a value, so a bare web
  // address is not taken for the label "https". Case does not matter for the fact, but the label
  // keeps its spelling, and blanks around the value are dropped. An unknown label such as "Call
  // her" is still a labelled line, with the fact other.
  const Case cases[] = {
      {"E-mail: anne@example.org", "E-mail", "anne@example.org", MemoFact::email},
      {"email: anne@example.org", "email", "anne@example.org", MemoFact::email},
      {"MAIL:   anne@example.org  ", "MAIL", "anne@example.org", MemoFact::email},
      {"Mobile: +44 7700 900123", "Mobile", "+44 7700 900123", MemoFact::mobile},
      {"Work phone: 020 7946 0019", "Work phone", "020 7946 0019", MemoFact::work_phone},
      {"Web: https://example.org", "Web", "https://example.org", MemoFact::web},
      {"Country: Poland", "Country", "Poland", MemoFact::country},
      {"Grandma's: 555-0147", "Grandma's", "555-0147", MemoFact::other},
      {"https://example.org", nullptr, nullptr, MemoFact::other},
      {"Call her: after 5", "Call her", "after 5", MemoFact::other},
      {"E-mail:", nullptr, nullptr, MemoFact::other},
      {"E-mail:    ", nullptr, nullptr, MemoFact::other},
      {" E-mail: a@b", nullptr, nullptr, MemoFact::other},
      {"1. item: one", nullptr, nullptr, MemoFact::other},
      {"A label that is far too long to be one: x", nullptr, nullptr, MemoFact::other},
  };
  for (const Case& c : cases) {
    std::optional<LabelledLine> l = labelled(c.line);
    if (!c.label) {
      EXPECT_FALSE(l) << c.line;
      continue;
    }
    ASSERT_TRUE(l) << c.line;
    EXPECT_EQ(l->label, c.label);
    EXPECT_EQ(l->value, c.value);
    EXPECT_EQ(memo_fact(l->label), c.fact) << c.line;
  }
}

TEST(MemoLabels, EveryEmailLineOfTheMemoInOrder) {
  book::Memo memo;
  memo.set_line(1, "Met at the conference");
  memo.set_line(2, "E-mail: anne@example.org");
  memo.set_line(3, "Mobile: +44 7700 900123");
  memo.set_line(5, "mail: anne@work.example");
  EXPECT_EQ(email_addresses(memo),
            (std::vector<std::string>{"anne@example.org", "anne@work.example"}));
}

// The new line goes to 4 although 1 and 2 are empty, because only the space after the last used
// line counts. For the same reason the memo is full once its last line is taken, even with those
// two free.
TEST(MemoLabels, AddedLinesGoAfterTheLastLineInUseWhileThereIsRoom) {
  book::Memo memo;
  memo.set_line(3, "third");
  ASSERT_TRUE(add_memo_line(memo, "Web: https://example.org"));
  EXPECT_EQ(memo.line(4).substr(0, 24), "Web: https://example.org");
  EXPECT_FALSE(add_memo_line(memo, std::string(book::Memo::kLineWidth + 1, 'x')));
  for (int k = 5; k <= book::Memo::kLines; ++k) memo.set_line(k, "x");
  book::Memo full = memo;
  EXPECT_FALSE(add_memo_line(memo, "E-mail: a@b"));
  EXPECT_EQ(memo, full);
}

}  // namespace
}  // namespace kithly::exchange
