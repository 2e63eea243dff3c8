#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "book/globals.h"
#include "book/program_files.h"
#include "exchange/memo_text.h"
#include "exchange/names_csv.h"
#include "exchange/vcard_import.h"
#include "exchange/vcard_names_import.h"
#include "exchange/vcard_reader.h"
#include "platform/memory_file_system.h"
#include "support/book_in_memory.h"
#include "support/vcard_people.h"

namespace kithly::exchange {
namespace {

// Text handed out a few bytes at a time, failing after `fail_after` bytes when asked to.
class TextInPieces : public TextSource {
 public:
  TextInPieces(std::string text, std::size_t piece, std::size_t fail_after = std::string::npos)
      : text_(std::move(text)), piece_(piece), fail_after_(fail_after) {}
  std::size_t read(char* into, std::size_t room) override {
    std::size_t n = std::min({room, piece_, text_.size() - at_});
    if (at_ + n > fail_after_) {
      n = fail_after_ - at_;
      failed_ = true;
    }
    std::copy_n(text_.data() + at_, n, into);
    at_ += n;
    return n;
  }
  std::string failure() const override { return failed_ ? "cannot be read" : ""; }

 private:
  std::string text_;
  std::size_t piece_, fail_after_, at_ = 0;
  bool failed_ = false;
};

// Cards of five lines each: card k begins on line 5k - 4.
std::string cards(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i)
    text += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Person" + std::to_string(i) +
            ";Pat;;;\r\nCATEGORIES:c" + std::to_string(i % 7) + "\r\nEND:VCARD\r\n";
  return text;
}

std::string memo_of(int lines) {
  std::string note;
  for (int i = 0; i < lines; ++i) note += "line\\n";
  return note;
}

class VcardStream : public testing::BookInMemory {
 protected:
  VcardImportOutcome import(TextSource& text, bool skip_existing = false) {
    TextConversion conversion;
    notices_.clear();
    return import_vcards(*files_, text, conversion, skip_existing,
                         [this](const std::string& notice) { notices_.push_back(notice); });
  }
  VcardImportOutcome import(const std::string& text, bool skip_existing = false) {
    TextInPieces source(text, 4096);
    return import(source, skip_existing);
  }

  std::vector<std::string> notices_;
};

TEST_F(VcardStream, EveryCardIsAddedAndCountedWhenAlreadyInTheBook) {
  VcardImportOutcome first = import(cards(1000));
  ASSERT_TRUE(first.ok()) << first.added.file_error;
  EXPECT_EQ(first.added.people, 1000u);
  EXPECT_EQ(first.added.categories, 7u);
  EXPECT_EQ(book::NAMES().record_count(), 1000u);

  VcardImportOutcome again = import(cards(1000), true);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.added.existing, 1000u);
  EXPECT_EQ(again.added.people, 0u);
  EXPECT_EQ(book::NAMES().record_count(), 1000u);
}

TEST_F(VcardStream, AnErrorInTheLastCardOfALongFileLeavesTheBookAsItWas) {
  ASSERT_TRUE(import(cards(3)).ok());
  const struct {
    std::string last_card;
    std::string error;
  } cases[] = {
      {"BEGIN:VCARD\r\nVERSION:3.0\r\nN:Last;Lou;;;\r\nNOTE:" + memo_of(21) + "\r\nEND:VCARD\r\n",
       "card 1000 (Lou Last), line 4999, NOTE: the memo would have more than 20 lines"},
      {"BEGIN:VCARD\r\nVERSION:4.0\r\nN:Nowak;Łucja;;;\r\nNOTE:caf\xC3\r\nEND:VCARD\r\n",
       "card 1000 (Łucja Nowak), line 4999, NOTE: not valid UTF-8"},
      {"BEGIN:VCARD\r\nVERSION:5.0\r\nEND:VCARD\r\n",
       "line 4996: the card's VERSION 5.0 is not 2.1, 3.0 or 4.0"},
      {"BEGIN:VCARD\r\nVERSION:3.0\r\nN:Last;Lou;;;\r\n", "line 4996: the card has no END:VCARD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    VcardImportOutcome outcome = import(cards(999) + c.last_card);
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.errors, 1u);
    EXPECT_EQ(outcome.first_errors(50), std::vector<std::string>{c.error});
    EXPECT_EQ(outcome.added.people, 0u);
    EXPECT_EQ(book::NAMES().record_count(), 3u);
    EXPECT_EQ(book::CATEGORY().record_count(), 3u);
  }
}

TEST_F(VcardStream, AFileThatCannotBeReadToItsEndImportsNothing) {
  const std::string text = cards(1000);
  TextInPieces cut(text, 4096, text.size() - 100);
  VcardImportOutcome outcome = import(cut);
  EXPECT_EQ(outcome.read_failure, "cannot be read");
  EXPECT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.added.people, 0u);
  EXPECT_EQ(book::NAMES().record_count(), 0u);
}

// Only the first errors of each kind are kept, however many there are; those of the lines
// are shown first, as they always were.
TEST_F(VcardStream, ErrorsAreCountedAndTheFirstOfEachKindKept) {
  std::string text;
  for (int i = 0; i < 60; ++i)
    text += "BEGIN:VCARD\nVERSION:4.0\nN:Nowak;Łucja;;;\nNOTE:caf\xC3\nEND:VCARD\nN:Stray\n";
  VcardImportOutcome outcome = import(text);
  EXPECT_EQ(outcome.errors, 120u);
  EXPECT_EQ(outcome.line_errors.size(), VcardImportOutcome::kErrorsKept);
  EXPECT_EQ(outcome.card_errors.size(), VcardImportOutcome::kErrorsKept);
  std::vector<std::string> first = outcome.first_errors(52);
  ASSERT_EQ(first.size(), 52u);
  EXPECT_EQ(first[0], "line 6: outside a card (BEGIN:VCARD ... END:VCARD)");
  EXPECT_EQ(first[50], "card 1 (Łucja Nowak), line 4, NOTE: not valid UTF-8");
  EXPECT_EQ(book::NAMES().record_count(), 0u);
}

TEST_F(VcardStream, LinesAndCardsTooLongToHoldAreErrors) {
  const std::string long_value(VcardReader::kLongestLine, 'x');
  const std::string folded = "NOTE:" + long_value.substr(0, 100) + "\r\n " + long_value + "\r\n";
  std::string many_notes;
  for (std::size_t held = 0; held <= VcardReader::kLongestCard; held += 1 << 20)
    many_notes += "NOTE:" + std::string(1 << 20, 'y') + "\r\n";
  const struct {
    std::string card;
    std::string error;
  } cases[] = {
      {"BEGIN:VCARD\r\nVERSION:3.0\r\nNOTE:" + long_value + "\r\nEND:VCARD\r\n",
       "line 3: the line is longer than 16 MiB"},
      {"BEGIN:VCARD\r\nVERSION:3.0\r\n" + folded + "END:VCARD\r\n",
       "line 3: the line is longer than 16 MiB"},
      {"BEGIN:VCARD\r\nVERSION:3.0\r\n" + many_notes + "END:VCARD\r\n",
       "line 1: the card is longer than 16 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    VcardImportOutcome outcome = import(c.card + cards(1));
    EXPECT_EQ(outcome.first_errors(50), std::vector<std::string>{c.error});
    EXPECT_EQ(book::NAMES().record_count(), 0u);
  }
}

// Line breaks, folds and soft breaks of quoted-printable read the same whichever way the
// text is cut into pieces.
TEST_F(VcardStream, TheCardsAreTheSameInPiecesOfAnySize) {
  const std::string text =
      "\xEF\xBB\xBF"
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Adams;Al;;;\r\nNOTE;ENCODING=QUOTED-PRINTABLE:caf=C3=\r\n"
      "=A9 au lait=\r\n twice\r\nEND:VCARD\r\r\n"
      "BEGIN:VCARD\rVERSION:3.0\rN:Baker;\r\n Bo;;;\rEMAIL:bo@exa\r\n\tmple.org\rEND:VCARD\r"
      "BEGIN:VCARD\nVERSION:4.0\nN:Cole;Cy;;;\nNOTE:a\\nb\nEND:VCARD";
  TextConversion conversion;
  VcardPeople whole = read_vcard_people(text, conversion);
  ASSERT_TRUE(whole.errors.empty()) << whole.errors[0];
  ASSERT_EQ(whole.people.size(), 3u);
  EXPECT_EQ(memo_lines(whole.people[0].MEMO), std::vector<std::string>{"caf\x82 au lait twice"});
  EXPECT_EQ(names_csv_values(whole.people[1])[1], "Bo");
  EXPECT_EQ(memo_lines(whole.people[1].MEMO)[0], "E-mail: bo@example.org");
  for (std::size_t piece : {1, 2, 3, 7}) {
    SCOPED_TRACE(piece);
    TextInPieces source(text, piece);
    std::vector<book::NamesBuffer> people;
    read_vcard_people(
        source, conversion,
        {.person = [&](const book::NamesBuffer& person, std::size_t) { people.push_back(person); },
         .notice = [](const std::string&) {},
         .file_error = [](const std::string& e) { ADD_FAILURE() << e; },
         .card_error = [](const std::string& e) { ADD_FAILURE() << e; }});
    ASSERT_EQ(people.size(), whole.people.size());
    for (std::size_t i = 0; i < people.size(); ++i)
      EXPECT_EQ(names_csv_values(people[i]), names_csv_values(whole.people[i])) << i;
  }
}

}  // namespace
}  // namespace kithly::exchange
