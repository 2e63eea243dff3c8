#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "book/card_parts.h"
#include "book/card_store.h"
#include "book/globals.h"
#include "book/program_files.h"
#include "exchange/stored_card.h"
#include "platform/posix_file_system.h"
#include "support/command_run.h"
#include "support/folder_test.h"
#include "support/kept_cards.h"

// The vCard export names each person with the identity the card store keeps, the same at
// every export and across edits, and gives back the card a person came with.
namespace {

namespace fs = std::filesystem;
using kithly::testing::CommandRun;

CommandRun tool(const std::string& args) {
  return kithly::testing::run_command(kithly::testing::built_program("kithly-tool") + " " + args);
}

// The UID lines of an export, in its order.
std::vector<std::string> uids_of(const std::string& cards) {
  std::vector<std::string> uids;
  const std::regex line("\r\nUID:([^\r]*)\r\n");
  for (auto it = std::sregex_iterator(cards.begin(), cards.end(), line);
       it != std::sregex_iterator(); ++it)
    uids.push_back((*it)[1]);
  return uids;
}

class CardStoreExport : public kithly::testing::FolderTest {
 protected:
  // Runs `work` with the folder's files open (made when missing) as the program has them.
  template <typename Work>
  void with_book(Work work) {
    kithly::platform::PosixFileSystem files;
    kithly::book::ProgramFiles program(files, dir());
    for (kithly::store::KeyedFile* file : {&program.names(), &program.cards()})
      ASSERT_EQ(kithly::book::open_or_create(*file), 0)
          << file->name() << ": " << file->error_detail();
    work(program);
  }
};

TEST_F(CardStoreExport, EveryExportNamesAPersonTheSameAcrossEdits) {
  ASSERT_EQ(
      tool("import " + dir() + " " + write("people.csv", "LNAME,FNAME\nSmith,Anne\nJones,Bob\n"))
          .exit_code,
      0);
  CommandRun first = tool("export " + dir() + " --vcard");
  ASSERT_EQ(first.exit_code, 0) << first.err;
  const std::vector<std::string> uids = uids_of(first.out);
  ASSERT_EQ(uids.size(), 2u) << first.out;
  const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  for (const std::string& uid : uids) EXPECT_TRUE(std::regex_match(uid, uuid)) << uid;
  EXPECT_NE(uids[0], uids[1]);

  with_book([](kithly::book::ProgramFiles& program) {
    program.names().get(1);  // Anne Smith, exported second
    kithly::book::NAM.LNAME = "Smythe";
    kithly::book::NAM.FNAME = "Annie";
    program.names().put();
    ASSERT_EQ(program.names().error_code(), 0);
  });
  CommandRun edited = tool("export " + dir() + " --vcard");
  ASSERT_EQ(edited.exit_code, 0) << edited.err;
  EXPECT_NE(edited.out.find("N:Smythe;Annie"), std::string::npos) << edited.out;
  EXPECT_EQ(uids_of(edited.out), uids);
}

TEST_F(CardStoreExport, APersonWhoCameWithACardGetsItBack) {
  const kithly::exchange::KeptPerson phone = kithly::exchange::iphone_card();
  with_book([&](kithly::book::ProgramFiles& program) {
    kithly::book::NAM = phone.person;
    program.names().add();
    ASSERT_EQ(program.names().error_code(), 0);
    kithly::book::CardStore store(program.cards());
    ASSERT_TRUE(
        store.write(program.names().pointer(), kithly::exchange::stored_card_payload(phone.card)))
        << store.error();
  });
  CommandRun cards = tool("export " + dir() + " --vcard");
  ASSERT_EQ(cards.exit_code, 0) << cards.err;
  EXPECT_EQ(uids_of(cards.out), std::vector<std::string>{"kithly-2"});
  for (const char* kept : {"PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/2wBD\r\n",
                           "item2.X-ABLABEL:Boat\r\n", "X-ABUID:5E4C2D1A-1111"})
    EXPECT_NE(cards.out.find(kept), std::string::npos) << kept << " in\n" << cards.out;
}

// An entry that cannot be read is named, and its person exported from the fields alone.
TEST_F(CardStoreExport, AnEntryThatIsNotWholeIsNamed) {
  ASSERT_EQ(tool("import " + dir() + " " + write("people.csv", "LNAME\nSmith\n")).exit_code, 0);
  with_book([](kithly::book::ProgramFiles& program) {
    kithly::book::fill_part(kithly::book::CRD, 1, 2, std::string(2000, 'x'));
    program.cards().add();
    ASSERT_EQ(program.cards().error_code(), 0);
  });
  CommandRun cards = tool("export " + dir() + " --vcard");
  EXPECT_EQ(cards.exit_code, 1);
  EXPECT_EQ(cards.err,
            "kithly-tool: CARDS.DAT: person 1: the entry is damaged: part 1 is missing; exported "
            "from the fields of NAMES alone\n");
  EXPECT_NE(cards.out.find("N:Smith;"), std::string::npos) << cards.out;
  EXPECT_EQ(uids_of(cards.out).size(), 1u);
}

// A book from before the card store: each person is named after NAMES.DAT and their record,
// the same at every export.
TEST_F(CardStoreExport, ABookWithoutACardStore) {
  ASSERT_EQ(tool("import " + dir() + " " + write("people.csv", "LNAME\nSmith\nJones\n")).exit_code,
            0);
  for (const char* name : {"CARDS.DAT", "CARDS.K01", "CARDS.JNL"}) fs::remove(dir_ / name);
  CommandRun cards = tool("export " + dir() + " --vcard");
  ASSERT_EQ(cards.exit_code, 0) << cards.err;
  const std::vector<std::string> uids = uids_of(cards.out);
  ASSERT_EQ(uids.size(), 2u);
  EXPECT_TRUE(std::regex_match(uids[0], std::regex("kithly-[0-9a-f]{16}-2"))) << uids[0];
  EXPECT_TRUE(std::regex_match(uids[1], std::regex("kithly-[0-9a-f]{16}-1"))) << uids[1];
  EXPECT_EQ(uids_of(tool("export " + dir() + " --vcard").out), uids);
}

}  // namespace
