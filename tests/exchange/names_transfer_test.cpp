#include <gtest/gtest.h>

#include <sstream>

#include "book/globals.h"
#include "book/program_files.h"
#include "exchange/names_export.h"
#include "exchange/names_import.h"
#include "exchange/rejects_file.h"
#include "exchange/stored_card.h"
#include "platform_doubles/memory_file_system.h"
#include "support/book_in_memory.h"

namespace kithly::exchange {
namespace {

constexpr const char* kRejects = "/in/people.rejected.csv";

// Text that cannot be read past its first bytes.
class CutText : public TextSource {
 public:
  explicit CutText(std::string text) : text_(std::move(text)) {}
  std::size_t read(char* into, std::size_t room) override {
    const std::size_t n = std::min(room, text_.size());
    std::copy_n(text_.data(), n, into);
    text_.erase(0, n);
    return n;
  }
  std::string failure() const override { return text_.empty() ? "cannot be read" : ""; }

 private:
  std::string text_;
};

class NamesTransfer : public testing::BookInMemory {
 protected:
  CsvImportOutcome import(TextSource& text, bool skip_existing = false,
                          bool all_or_nothing = false) {
    RejectsFile rejects(rejects_disk_, kRejects);
    return import_names(*files_, text, {},
                        {.skip_existing = skip_existing,
                         .all_or_nothing = all_or_nothing,
                         .new_uid = [] { return std::string(); }},
                        &rejects);
  }
  CsvImportOutcome import(const std::string& csv, bool skip_existing = false,
                          bool all_or_nothing = false) {
    TextInMemory text(csv);
    return import(text, skip_existing, all_or_nothing);
  }
  // The rejects file, or "(none)".
  std::string rejects() const {
    std::optional<std::vector<std::uint8_t>> bytes = rejects_disk_.contents(kRejects);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
  }

  // Uses EXPECT rather than ASSERT because a fatal assertion can only return from a void function;
  // after a failed export the text written so far is still returned and compared.
  std::string exported() {
    std::ostringstream out;
    std::string error;
    std::vector<std::uint32_t> damaged;
    EXPECT_TRUE(export_names(book::NAMES(), book::NAM, out, damaged, error)) << error;
    EXPECT_TRUE(damaged.empty());
    return out.str();
  }

  std::vector<std::string> categories() {
    std::vector<std::string> names;
    // Positions before the first record in category order. eof is asked before each next, so an
    // empty file gives an empty list.
    book::CATEGORY().set_start(book::CAT_BY_CATEGORY);
    while (!book::CATEGORY().eof()) {
      book::CATEGORY().next();
      names.push_back(book::CAT.CATEGORY.clip());
    }
    return names;
  }

  platform::MemoryFileSystem rejects_disk_;
};

const char* const kHeader =
    "FULL_NAME,FNAME,MNAME,LNAME,ADDRESS,ADDRESS2,CITY,STATE,ZIP,CSZ,BDAY,MONTH,MO_NAME,DAY,"
    "H_PHONE,W_PHONE,PHONE_1,PHONE_LABEL1,PHONE_2,PHONE_LABEL2,CATEGORY,COMPANY,PAUSE,MEMO\r\n";

TEST_F(NamesTransfer, ExportOfImportGivesTheFileBack) {
  const std::string rows =
      "Bob SMITH,Bob,,SMITH,\"1 Main St, Apt 2\",,Springfield,IL,62701,Springfield IL 62701,"
      "1970-02-28,2,February,28,(555)123-4567,,,,,,FRIENDS,Acme,1,\"first\r\n\r\nsay "
      "\"\"hi\"\"\"\r\n"
      ",,,,,,,,,,,0,0,0,,,,,,,WORK,,1,\r\n"
      "Anne Smith,Anne,,Smith,,,,,,,,0,0,0,,,,,,,WORK,Zürich AG,1,\r\n"
      "Zoë Adams,Zoë,,Adams,,,,,,,,0,0,0,,,,,,,WORK,,1,\r\n";
  CsvImportOutcome outcome = import(kHeader + rows);
  ASSERT_TRUE(outcome.ok()) << outcome.added.file_error;
  EXPECT_EQ(outcome.added.people, 4u);
  EXPECT_EQ(outcome.added.categories, 2u);
  // Last-name order first, the person without names after.
  EXPECT_EQ(exported(), std::string(kHeader) +
                            "Zoë Adams,Zoë,,Adams,,,,,,,,0,0,0,,,,,,,WORK,,1,\r\n"
                            "Anne Smith,Anne,,Smith,,,,,,,,0,0,0,,,,,,,WORK,Zürich AG,1,\r\n"
                            "Bob SMITH,Bob,,SMITH,\"1 Main St, Apt 2\",,Springfield,IL,62701,"
                            "Springfield IL 62701,1970-02-28,2,February,28,(555)123-4567,,,,,,"
                            "FRIENDS,Acme,1,\"first\r\n\r\nsay \"\"hi\"\"\"\r\n"
                            ",,,,,,,,,,,0,0,0,,,,,,,WORK,,1,\r\n");
  book::NAMES().get(1);
  EXPECT_EQ(book::NAM.MEMO.line(3).substr(0, 8), "say \"hi\"");
  book::NAMES().get(4);
  EXPECT_EQ(book::NAM.FNAME.view().substr(0, 4), "Zo\x89 ");  // stored in code page 437
}

TEST_F(NamesTransfer, CategoriesInCapitalsAndOnlyTheNewOnes) {
  book::CAT.CATEGORY = "FAMILY";
  book::CATEGORY().add();
  ASSERT_EQ(book::CATEGORY().error_code(), 0);
  CsvImportOutcome outcome = import("LNAME,CATEGORY\nSmith,family\nJones,Club\nDoe,CLUB\nRoe,\n");
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.added.categories, 1u);
  EXPECT_EQ(categories(), (std::vector<std::string>{"CLUB", "FAMILY"}));
  book::NAMES().get(2);
  EXPECT_EQ(book::NAM.CATEGORY.clip(), "CLUB");
  EXPECT_EQ(book::NAM.PAUSE, "1");
  EXPECT_EQ(book::NAM.FULL_NAME.clip(), " Jones");
}

// A row that does not fit or cannot be read is left out and kept as it was in the file,
// under the file's header row, so that the rejects file, mended, imports as it is.
TEST_F(NamesTransfer, ARowThatDoesNotFitIsLeftOutAndKeptUnderTheHeader) {
  const std::string header = "LNAME,BDAY,CATEGORY,MEMO\r\n";
  const std::string bad_date = "Jones,1970-13-01,OTHER,\"two\r\nlines\"\r\n";
  const std::string too_few = "Short,\r\n";
  const std::string broken_quote = "O\"Hara,,,\r\n";
  const std::string csv = header + "Smith,1970-01-01,NEW,\r\n" + bad_date + too_few +
                          "Brown,,NEW,\r\n" + broken_quote + "Roe,,,\r\n";
  CsvImportOutcome outcome = import(csv);
  EXPECT_EQ(outcome.errors,
            (std::vector<std::string>{
                "line 3, column 2 (BDAY): not a date from 1801-01-01 to 2099-12-31 written "
                "YYYY-MM-DD, or --MM-DD without a year",
                "line 5: the row has 2 values, the header 4",
                "line 7, column 1 (LNAME): a quote inside a value that is not quoted"}));
  EXPECT_EQ(outcome.rows_left_out, 3u);
  EXPECT_EQ(outcome.rest_from_line, 0u);
  EXPECT_EQ(outcome.added.people, 3u);
  EXPECT_EQ(outcome.added.categories, 1u);
  EXPECT_EQ(book::NAMES().record_count(), 3u);
  EXPECT_EQ(rejects(), header + bad_date + too_few + broken_quote);

  // Mended, the rejects file comes in whole, and leaves none of its own.
  std::string mended = rejects();
  mended.replace(mended.find("1970-13-01"), 10, "1970-12-01");
  mended.replace(mended.find("Short,"), 6, "Short,,,");
  mended.replace(mended.find("O\"Hara"), 6, "OHara");
  rejects_disk_.set_contents(kRejects, {});
  CsvImportOutcome again = import(mended);
  ASSERT_TRUE(again.ok()) << (again.errors.empty() ? again.added.file_error : again.errors[0]);
  EXPECT_EQ(again.added.people, 3u);
  EXPECT_EQ(book::NAMES().record_count(), 6u);
  EXPECT_EQ(rejects(), "");
}

// An unclosed quote or a row too long to hold: the rows before it come in, and it is kept
// with the rest of the file, which cannot be read past it.
TEST_F(NamesTransfer, ARowThatEndsTheReadingIsKeptWithTheRestOfTheFile) {
  const std::string rest = "Open,\"never closed\nNext,\n";
  CsvImportOutcome outcome = import("LNAME,MEMO\nSmith,\nBad,x\"y\n" + rest);
  EXPECT_EQ(outcome.rows_left_out, 2u);
  EXPECT_EQ(outcome.rest_from_line, 4u);
  EXPECT_EQ(outcome.errors.back(), "line 4, column 2 (MEMO): a quoted value is not closed");
  EXPECT_EQ(outcome.added.people, 1u);
  EXPECT_EQ(rejects(), "LNAME,MEMO\nBad,x\"y\n" + rest);
}

// A header that cannot be read, or whose columns are wrong, leaves the whole file unread.
TEST_F(NamesTransfer, AWrongHeaderImportsNothingAndKeepsNothing) {
  const std::string rows = "Smith,Anne\n";
  for (const std::string header :
       {"LNAME,NICKNAME\n", "LNAME,lname\n", "\"LNAME,FNAME\n", "LNAME,FNAME\"x\n", ""}) {
    SCOPED_TRACE(header);
    CsvImportOutcome outcome = import(header + (header.empty() ? "" : rows));
    EXPECT_TRUE(outcome.header_refused);
    EXPECT_EQ(outcome.errors.size(), 1u);
    EXPECT_EQ(outcome.added.people, 0u);
    EXPECT_EQ(book::NAMES().record_count(), 0u);
    EXPECT_EQ(rejects(), "(none)");
  }
}

TEST_F(NamesTransfer, AllOrNothingLeavesTheBookAsItWasAndWritesNoRejects) {
  ASSERT_TRUE(import("LNAME,CATEGORY\nA,ONE\nB,TWO\n").ok());
  CsvImportOutcome outcome = import(
      "LNAME,BDAY,CATEGORY\nSmith,1970-01-01,NEW\nJones,1970-13-01,OTHER\nRoe,,NEW\n", false, true);
  EXPECT_EQ(outcome.rows_left_out, 1u);
  EXPECT_EQ(outcome.added.people, 0u);
  EXPECT_EQ(book::NAMES().record_count(), 2u);
  EXPECT_EQ(book::CATEGORY().record_count(), 2u);
  EXPECT_EQ(rejects(), "(none)");
}

TEST_F(NamesTransfer, RejectsThatCannotBeKeptImportNothingAndLeaveTheOlderOnesAsTheyWere) {
  rejects_disk_.set_contents(kRejects, {'o', 'l', 'd'});
  rejects_disk_.inject(2, platform::MemoryFileSystem::Fault::no_space);
  const std::string csv = "LNAME,BDAY\nSmith,\nJones,never\n";
  CsvImportOutcome outcome = import(csv);
  EXPECT_EQ(outcome.rejects_failure, std::string(kRejects) + ": the disk is full");
  EXPECT_EQ(outcome.added.people, 0u);
  EXPECT_EQ(book::NAMES().record_count(), 0u);
  EXPECT_EQ(rejects(), "old");
  EXPECT_EQ(rejects_disk_.names(), std::vector<std::string>{kRejects});

  rejects_disk_.clear_fault();
  ASSERT_EQ(import(csv).added.people, 1u);
  EXPECT_EQ(rejects(), "LNAME,BDAY\nJones,never\n");
}

TEST_F(NamesTransfer, AFileThatCannotBeReadToItsEndImportsNothing) {
  CutText cut("LNAME,BDAY\nSmith,\nJones,never\n");
  CsvImportOutcome outcome = import(cut);
  EXPECT_EQ(outcome.read_failure, "cannot be read");
  EXPECT_EQ(outcome.added.people, 0u);
  EXPECT_EQ(book::NAMES().record_count(), 0u);
  EXPECT_EQ(rejects_disk_.names(), std::vector<std::string>{});
}

TEST_F(NamesTransfer, PeopleAlreadyInTheBookAreCountedAndLeftOutWhenAsked) {
  ASSERT_TRUE(import("LNAME,FNAME,BDAY\nSmith,Anne,1970-02-28\nJones,Bob,\n").ok());
  // Same names in other capitals and the same birthday; another birthday; a new person.
  const std::string again =
      "LNAME,FNAME,BDAY\nSMITH,anne,1970-02-28\nSmith,Anne,1971-02-28\nJones,Bob,\nRoe,Al,\n";
  CsvImportOutcome kept = import(again);
  ASSERT_TRUE(kept.ok()) << kept.added.file_error;
  EXPECT_EQ(kept.added.existing, 2u);
  EXPECT_EQ(kept.added.people, 4u);
  EXPECT_EQ(book::NAMES().record_count(), 6u);

  CsvImportOutcome skipped = import(again, true);
  ASSERT_TRUE(skipped.ok());
  EXPECT_EQ(skipped.added.existing, 4u);
  EXPECT_EQ(skipped.added.people, 0u);
  EXPECT_EQ(book::NAMES().record_count(), 6u);

  // A person twice in one file is given again the second time, not one the book had.
  CsvImportOutcome twice = import("LNAME,FNAME\nNew,One\nNEW,ONE\n", true);
  EXPECT_EQ(twice.added.existing, 0u);
  EXPECT_EQ(twice.added.repeated, 1u);
  EXPECT_EQ(twice.added.people, 1u);
}

TEST_F(NamesTransfer, AFailedWriteImportsNothing) {
  std::string csv = "LNAME,CATEGORY\n";
  for (int i = 0; i < 200; ++i)
    csv += "Person" + std::to_string(i) + ",C" + std::to_string(i % 7) + "\n";
  disk_.inject(3, platform::MemoryFileSystem::Fault::io_error);
  CsvImportOutcome outcome = import(csv);
  disk_.clear_fault();
  ASSERT_FALSE(outcome.added.file_error.empty());
  EXPECT_EQ(outcome.added.people, 0u);
  book::remove_program_files();
  SetUp();
  EXPECT_EQ(book::NAMES().record_count(), 0u);
  EXPECT_EQ(book::CATEGORY().record_count(), 0u);
}

// With --ignore-unknown the values of the other columns are kept in the card store: a
// person whose row had any gets an entry of their own, under a new UID.
TEST_F(NamesTransfer, TheValuesOfColumnsThatAreNotFieldsAreKeptInTheCardStore) {
  TextInMemory text("LNAME,Nickname,FNAME,Url\nSmith,Al,Alan,https://example.org/al\nRoe,,,\n");
  int uids = 0;
  CsvImportOutcome outcome =
      import_names(*files_, text, {.ignore_unknown = true},
                   {.new_uid = [&uids] { return "uid-" + std::to_string(++uids); }}, nullptr);
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.added.people, 2u);
  EXPECT_EQ(uids, 1);  // Roe's row had nothing to keep

  book::NamesBuffer person;
  person.LNAME = "Smith";
  person.FNAME = "Alan";
  std::string problem;
  std::optional<StoredCard> card = parse_stored_card(
      unknown_columns_payload(person, {{"Nickname", "Al"}, {"Url", "https://example.org/al"}}, 2,
                              "uid-1"),
      problem);
  ASSERT_TRUE(card) << problem;
  EXPECT_EQ(card->uid, "uid-1");
  EXPECT_EQ(card->version, "4.0");
  EXPECT_EQ(card->seen, group_sums(person));
  std::vector<std::string> lines;
  for (const VcardProperty& p : card->properties) lines.push_back(content_line(p));
  EXPECT_EQ(lines, (std::vector<std::string>{"X-CSV;X-COLUMN=Nickname:Al",
                                             "X-CSV;X-COLUMN=Url:https://example.org/al"}));
  EXPECT_EQ(card->owners, std::vector<FieldGroup>(2, FieldGroup::none));
  EXPECT_TRUE(card->memo.empty());
}

}  // namespace
}  // namespace kithly::exchange
