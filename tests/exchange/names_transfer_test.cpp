#include <gtest/gtest.h>

#include <sstream>

#include "book/globals.h"
#include "book/program_files.h"
#include "exchange/names_export.h"
#include "exchange/names_import.h"
#include "exchange/stored_card.h"
#include "platform/memory_file_system.h"
#include "support/book_in_memory.h"

namespace kithly::exchange {
namespace {

class NamesTransfer : public testing::BookInMemory {
 protected:
  ImportOutcome import(const std::string& csv, bool skip_existing = false) {
    TextInMemory text(csv);
    return import_names(*files_, text, {}, skip_existing, [] { return std::string(); });
  }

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
    book::CATEGORY().set_start(book::CAT_BY_CATEGORY);
    while (!book::CATEGORY().eof()) {
      book::CATEGORY().next();
      names.push_back(book::CAT.CATEGORY.clip());
    }
    return names;
  }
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
  ImportOutcome outcome = import(kHeader + rows);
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
  ImportOutcome outcome = import("LNAME,CATEGORY\nSmith,family\nJones,Club\nDoe,CLUB\nRoe,\n");
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.added.categories, 1u);
  EXPECT_EQ(categories(), (std::vector<std::string>{"CLUB", "FAMILY"}));
  book::NAMES().get(2);
  EXPECT_EQ(book::NAM.CATEGORY.clip(), "CLUB");
  EXPECT_EQ(book::NAM.PAUSE, "1");
  EXPECT_EQ(book::NAM.FULL_NAME.clip(), " Jones");
}

TEST_F(NamesTransfer, ARowThatDoesNotFitImportsNothing) {
  ImportOutcome outcome =
      import("LNAME,BDAY,CATEGORY\nSmith,1970-01-01,NEW\nJones,1970-13-01,OTHER\n");
  ASSERT_EQ(outcome.read.errors.size(), 1u);
  EXPECT_EQ(outcome.read.errors[0].line, 3u);
  EXPECT_EQ(book::NAMES().record_count(), 0u);
  EXPECT_EQ(book::CATEGORY().record_count(), 0u);
}

TEST_F(NamesTransfer, PeopleAlreadyInTheBookAreCountedAndLeftOutWhenAsked) {
  ASSERT_TRUE(import("LNAME,FNAME,BDAY\nSmith,Anne,1970-02-28\nJones,Bob,\n").ok());
  // Same names in other capitals and the same birthday; another birthday; a new person.
  const std::string again =
      "LNAME,FNAME,BDAY\nSMITH,anne,1970-02-28\nSmith,Anne,1971-02-28\nJones,Bob,\nRoe,Al,\n";
  ImportOutcome kept = import(again);
  ASSERT_TRUE(kept.ok()) << kept.added.file_error;
  EXPECT_EQ(kept.added.existing, 2u);
  EXPECT_EQ(kept.added.people, 4u);
  EXPECT_EQ(book::NAMES().record_count(), 6u);

  ImportOutcome skipped = import(again, true);
  ASSERT_TRUE(skipped.ok());
  EXPECT_EQ(skipped.added.existing, 4u);
  EXPECT_EQ(skipped.added.people, 0u);
  EXPECT_EQ(book::NAMES().record_count(), 6u);

  // A person twice in one file is given again the second time, not one the book had.
  ImportOutcome twice = import("LNAME,FNAME\nNew,One\nNEW,ONE\n", true);
  EXPECT_EQ(twice.added.existing, 0u);
  EXPECT_EQ(twice.added.repeated, 1u);
  EXPECT_EQ(twice.added.people, 1u);
}

TEST_F(NamesTransfer, AFailedWriteImportsNothing) {
  std::string csv = "LNAME,CATEGORY\n";
  for (int i = 0; i < 200; ++i)
    csv += "Person" + std::to_string(i) + ",C" + std::to_string(i % 7) + "\n";
  disk_.inject(3, platform::MemoryFileSystem::Fault::io_error);
  ImportOutcome outcome = import(csv);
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
  ImportOutcome outcome = import_names(*files_, text, {.ignore_unknown = true}, false,
                                       [&uids] { return "uid-" + std::to_string(++uids); });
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
