#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "book/globals.h"
#include "book/program_files.h"
#include "exchange/memo_text.h"
#include "exchange/names_csv.h"
#include "exchange/rejects_file.h"
#include "exchange/vcard_import.h"
#include "exchange/vcard_names_import.h"
#include "exchange/vcard_reader.h"
#include "platform_doubles/memory_file_system.h"
#include "support/book_in_memory.h"
#include "support/vcard_people.h"

namespace kithly::exchange {
namespace {

// Text handed out a few bytes at a time, failing after `fail_after` bytes when asked to.
class TextInPieces : public TextSource {
 public:
  // The default fail_after is the largest size_t, which no position in the text exceeds, so the
  // source then never fails.
  TextInPieces(std::string text, std::size_t piece, std::size_t fail_after = std::string::npos)
      : text_(std::move(text)), piece_(piece), fail_after_(fail_after) {}
  std::size_t read(char* into, std::size_t room) override {
    std::size_t n = std::min({room, piece_, text_.size() - at_});
    // Cuts the read at the failure point: with a limit of 100 and pieces of 40, the reads give 40,
    // 40 and 20 bytes, the last one setting failed_. Because at_ never passes fail_after_, the
    // subtraction cannot wrap. Later reads give 0 bytes, as at a normal end, so the caller has to
    // ask failure() to tell the two apart.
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
std::string cards(int count, const std::string& last = "Person") {
  std::string text;
  for (int i = 1; i <= count; ++i)
    text += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + last + std::to_string(i) +
            ";Pat;;;\r\nCATEGORIES:c" + std::to_string(i % 7) + "\r\nEND:VCARD\r\n";
  return text;
}

constexpr const char* kRejects = "/in/people.rejected.vcf";

class VcardStream : public testing::BookInMemory {
 protected:
  VcardImportOutcome import(TextSource& text, bool skip_existing = false,
                            bool all_or_nothing = false) {
    TextConversion conversion;
    const VcardImportSettings settings{
        .skip_existing = skip_existing,
        .all_or_nothing = all_or_nothing,
        .new_uid = [this] { return "made-" + std::to_string(++uids_made_); },
        .notice = [this](const std::string& notice) { notices_.push_back(notice); }};
    RejectsFile rejects(rejects_disk_, kRejects);
    return import_vcards(*files_, text, conversion, settings, &rejects);
  }
  VcardImportOutcome import(const std::string& text, bool skip_existing = false,
                            bool all_or_nothing = false) {
    TextInPieces source(text, 4096);
    return import(source, skip_existing, all_or_nothing);
  }
  // The rejects file, or "(none)".
  std::string rejects() const {
    std::optional<std::vector<std::uint8_t>> bytes = rejects_disk_.contents(kRejects);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
  }

  platform::MemoryFileSystem rejects_disk_;
  std::vector<std::string> notices_;
  int uids_made_ = 0;
};

TEST_F(VcardStream, EveryCardIsAddedAndCountedWhenAlreadyInTheBook) {
  VcardImportOutcome first = import(cards(1000));
  ASSERT_EQ(first.left_out(), 0u);
  EXPECT_EQ(first.added.file_error, "");
  EXPECT_EQ(first.added.people, 1000u);
  EXPECT_EQ(first.added.categories, 7u);
  EXPECT_EQ(book::NAMES().record_count(), 1000u);
  EXPECT_EQ(uids_made_, 1000);
  EXPECT_EQ(rejects(), "(none)");

  VcardImportOutcome again = import(cards(1000), true);
  EXPECT_EQ(again.added.existing, 1000u);
  EXPECT_EQ(again.added.people, 0u);
  EXPECT_EQ(book::NAMES().record_count(), 1000u);
}

TEST_F(VcardStream, OnlyACardWithoutAUidOfItsOwnIsGivenANewOne) {
  import(cards(2) +
         "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:4f7a\r\nN:Own;Uid;;;\r\nEND:VCARD\r\n");
  EXPECT_EQ(book::NAMES().record_count(), 3u);
  EXPECT_EQ(uids_made_, 2);
}

// A card that cannot be read is left out whole, its text kept as it was in the file; the
// cards before and after it come in, in the same batch.
TEST_F(VcardStream, ACardThatCannotBeReadIsLeftOutWholeAndTheRestComesIn) {
  const struct {
    std::string card;
    std::string error;
  } cases[] = {
      {"BEGIN:VCARD\r\nVERSION:3.0\r\nN:Last;Lou;;;\r\nLou's own line\r\nEND:VCARD\r\n",
       "line 4999: not a property: no colon (the card of line 4996 is left out)"},
      {"BEGIN:VCARD\nVERSION:3.0\nN:Last;Lou;;;\nBEGIN:VCARD\nN:Inner;In;;;\nEND:VCARD\n",
       "line 4999: a card inside a card (the card of line 4996 is left out)"},
      {"BEGIN:VCARD\r\nVERSION:5.0\r\nN:Last;Lou;;;\r\nEND:VCARD\r\n",
       "line 4996: the card's VERSION 5.0 is not 2.1, 3.0 or 4.0"},
      {"BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;ENCODING=QUOTED-PRINTABLE:=ZZ\r\nEND:VCARD\r\n",
       "line 4998: NOTE: not valid quoted-printable (the card of line 4996 is left out)"},
      {"BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=KOI8-R:\xEB\xCF\r\nEND:VCARD\r\n",
       "line 4998: N: the character set KOI8-R cannot be read (the card of line 4996 is left "
       "out)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const std::uint32_t before = book::NAMES().record_count();
    VcardImportOutcome outcome = import(cards(999) + c.card + cards(1, "After"));
    EXPECT_EQ(outcome.errors, std::vector<std::string>{c.error});
    EXPECT_EQ(outcome.cards_left_out, 1u);
    EXPECT_EQ(outcome.lines_left_out, 0u);
    EXPECT_EQ(outcome.added.people, 1000u);
    EXPECT_EQ(book::NAMES().record_count(), before + 1000u);
    EXPECT_EQ(rejects(), c.card);
  }
}

// Desktop programs write their code page and name no CHARSET: such a card comes in, read as
// Windows-1252.
TEST_F(VcardStream, TextThatIsNotUtf8IsReadAsTheDesktopCodePage) {
  VcardImportOutcome outcome =
      import("BEGIN:VCARD\r\nVERSION:2.1\r\nN:M\xFCller;J\xF6rg\r\nORG:5 \x80\r\nEND:VCARD\r\n");
  EXPECT_TRUE(outcome.errors.empty());
  ASSERT_EQ(outcome.added.people, 1u);
  book::NAMES().get(book::NAMES().highest_record_number());
  EXPECT_EQ(book::NAM.LNAME.clip(), "M\x81ller");
  EXPECT_EQ(book::NAM.FNAME.clip(), "J\x94rg");
  EXPECT_EQ(book::NAM.COMPANY.clip(), "5 EUR");
}

TEST_F(VcardStream, ACardWithoutItsEndAndLinesOutsideACardAreLeftOut) {
  const std::string text = "N:Stray\r\n\r\n" + cards(2) + "END:VCARD\n" +
                           "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Last;Lou;;;\r\n";
  VcardImportOutcome outcome = import(text);
  EXPECT_EQ(outcome.errors,
            (std::vector<std::string>{"line 1: outside a card (BEGIN:VCARD ... END:VCARD)",
                                      "line 13: outside a card (BEGIN:VCARD ... END:VCARD)",
                                      "line 14: the card has no END:VCARD"}));
  EXPECT_EQ(outcome.cards_left_out, 1u);
  EXPECT_EQ(outcome.lines_left_out, 2u);
  EXPECT_EQ(outcome.added.people, 2u);
  EXPECT_EQ(rejects(), "N:Stray\r\nEND:VCARD\nBEGIN:VCARD\r\nVERSION:3.0\r\nN:Last;Lou;;;\r\n");
}

TEST_F(VcardStream, AllOrNothingLeavesTheBookAsItWasAndWritesNoRejects) {
  ASSERT_EQ(import(cards(3)).added.people, 3u);
  VcardImportOutcome outcome = import(
      cards(999) + "BEGIN:VCARD\r\nVERSION:5.0\r\nEND:VCARD\r\n" + cards(1, "After"), false, true);
  EXPECT_EQ(outcome.cards_left_out, 1u);
  EXPECT_EQ(outcome.added.people, 0u);
  EXPECT_EQ(book::NAMES().record_count(), 3u);
  EXPECT_EQ(book::CATEGORY().record_count(), 3u);
  EXPECT_EQ(rejects(), "(none)");
}

TEST_F(VcardStream, AFileThatCannotBeReadToItsEndImportsNothing) {
  const std::string text = cards(1000) + "N:Stray\r\n";
  TextInPieces cut(text, 4096, text.size() - 100);
  VcardImportOutcome outcome = import(cut);
  EXPECT_EQ(outcome.read_failure, "cannot be read");
  EXPECT_EQ(outcome.added.people, 0u);
  EXPECT_EQ(book::NAMES().record_count(), 0u);
  EXPECT_EQ(rejects_disk_.names(), std::vector<std::string>{});
}

TEST_F(VcardStream, RejectsThatCannotBeKeptImportNothingAndLeaveTheOlderOnesAsTheyWere) {
  rejects_disk_.set_contents(kRejects, {'o', 'l', 'd'});
  rejects_disk_.inject(2, platform::MemoryFileSystem::Fault::no_space);
  VcardImportOutcome outcome = import(cards(3) + "N:Stray\r\n");
  EXPECT_EQ(outcome.rejects_failure, std::string(kRejects) + ": the disk is full");
  EXPECT_EQ(outcome.added.people, 0u);
  EXPECT_EQ(book::NAMES().record_count(), 0u);
  EXPECT_EQ(rejects(), "old");
  EXPECT_EQ(rejects_disk_.names(), std::vector<std::string>{kRejects});

  rejects_disk_.clear_fault();
  ASSERT_EQ(import(cards(3) + "N:Stray\r\n").added.people, 3u);
  EXPECT_EQ(rejects(), "N:Stray\r\n");
  ASSERT_EQ(import(cards(1, "Other")).added.people, 1u);
  EXPECT_EQ(rejects(), "N:Stray\r\n");
}

// Only the first errors are kept, however many there are.
TEST_F(VcardStream, ErrorsAreCountedAndTheFirstKept) {
  std::string text;
  for (int i = 0; i < 60; ++i)
    text += "BEGIN:VCARD\nVERSION:4.0\nN Nowak\nEND:VCARD\nN:Stray\n" + cards(1);
  VcardImportOutcome outcome = import(text);
  EXPECT_EQ(outcome.cards_left_out, 60u);
  EXPECT_EQ(outcome.lines_left_out, 60u);
  ASSERT_EQ(outcome.errors.size(), VcardImportOutcome::kErrorsKept);
  EXPECT_EQ(outcome.errors[0], "line 3: not a property: no colon (the card of line 1 is left out)");
  EXPECT_EQ(outcome.errors[1], "line 5: outside a card (BEGIN:VCARD ... END:VCARD)");
  EXPECT_EQ(outcome.added.people, 60u);
}

// What is too long to hold is still kept whole in the rejects file.
TEST_F(VcardStream, LinesAndCardsTooLongToHoldAreLeftOutWhole) {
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
       "line 3: the line is longer than 16 MiB (the card of line 1 is left out)"},
      {"BEGIN:VCARD\r\nVERSION:3.0\r\n" + folded + "END:VCARD\r\n",
       "line 3: the line is longer than 16 MiB (the card of line 1 is left out)"},
      {"BEGIN:VCARD\r\nVERSION:3.0\r\n" + many_notes + "END:VCARD\r\n",
       "line 1: the card is longer than 16 MiB"},
      {long_value + "x\r\n", "line 1: the line is longer than 16 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    VcardImportOutcome outcome = import(c.card + cards(1));
    EXPECT_EQ(outcome.errors, std::vector<std::string>{c.error});
    EXPECT_EQ(outcome.added.people, 1u);
    EXPECT_TRUE(rejects() == c.card) << rejects().size() << " bytes, not " << c.card.size();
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
    read_vcard_people(source, conversion,
                      {.person = [&](const book::NamesBuffer& person, const StoredCard&,
                                     std::size_t) { people.push_back(person); },
                       .notice = [](const std::string&) {},
                       .left_out = [](const VcardFileError& e) { ADD_FAILURE() << e.message; },
                       .left_out_text = nullptr});
    ASSERT_EQ(people.size(), whole.people.size());
    for (std::size_t i = 0; i < people.size(); ++i)
      EXPECT_EQ(names_csv_values(people[i]), names_csv_values(whole.people[i])) << i;
  }
}

}  // namespace
}  // namespace kithly::exchange
