#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "book/globals.h"
#include "book/program_files.h"
#include "book/records.h"
#include "screen/program_exit.h"
#include "screen/screen.h"
#include "store/keyed_file.h"
#include "support/person.h"
#include "support/session.h"

// Opening the data files at start: created when missing, keys rebuilt when they must be,
// and a stop message that only Esc leaves when a file cannot be opened.
namespace kithly::testing {
namespace {

using End = Session::End;

std::string centred(const std::string& text) {
  return screen::centre(text, 80);
}

std::vector<std::string> texts(const std::vector<Session::RowSeen>& rows) {
  std::vector<std::string> out;
  for (const Session::RowSeen& r : rows) out.push_back(r.text);
  return out;
}

bool on_screen(Session& s, const std::string& text) {
  return s.machine.screen.text().find(text) != std::string::npos;
}

// Makes the three files, empty, as a first run leaves them.
void make_files(Session& s) {
  s.with_files([] {});
}

TEST(StartUp, MissingFilesAreCreatedInOrderWithTheirStatusLines) {
  Session s;
  EXPECT_EQ(s.run(), End::keys_ran_out);
  std::vector<std::string> status = texts(s.row_history(25));
  ASSERT_GE(status.size(), 4u);
  EXPECT_EQ(status[0], std::string(80, ' '));
  EXPECT_EQ(status[1], centred("OPENING FILE: NAMES.DAT"));
  EXPECT_EQ(status[2], centred("OPENING FILE: CATEGORY.DAT"));
  EXPECT_EQ(status[3], centred("OPENING FILE: SETUP.DAT"));
  EXPECT_EQ(s.row_history(25)[1].attr, 0x07);
  for (const char* name :
       {"NAMES.DAT", "NAMES.K01", "NAMES.K02", "NAMES.K03", "NAMES.K04", "NAMES.MEM",
        "CATEGORY.DAT", "CATEGORY.K01", "SETUP.DAT", "CARDS.DAT", "CARDS.K01"})
    EXPECT_TRUE(s.has_file(name)) << name;
  // The card store is made out of sight.
  for (const std::string& line : texts(s.row_history(25)))
    EXPECT_EQ(line.find("CARDS"), std::string::npos) << line;
}

// The files of the data folder by the data file they belong to: "NAMES" -> its files.
std::map<std::string, std::set<std::string>> sets_of(const Session& s) {
  std::map<std::string, std::set<std::string>> out;
  for (const std::string& path : s.files.names()) {
    const std::string name = path.substr(path.rfind('/') + 1);
    out[name.substr(0, name.find('.'))].insert(name);
  }
  return out;
}

// A new book's logs start small, so that a nearly full disk still takes a whole book; on
// one too small for it, each file is made whole or not at all.
TEST(StartUp, ANewBookOnASmallDiskIsMadeWholeOrFileByFileNotAtAll) {
  Session roomy;
  roomy.run();
  const auto whole = sets_of(roomy);
  ASSERT_EQ(whole.size(), 4u);
  bool made = false;
  for (std::uint64_t capacity = 0; !made; capacity += 8192) {
    SCOPED_TRACE("a disk of " + std::to_string(capacity) + " bytes");
    ASSERT_LT(capacity, 1u << 20);
    Session s;
    s.files.set_capacity(capacity);
    s.run();
    for (const auto& [stem, names] : sets_of(s)) EXPECT_EQ(names, whole.at(stem)) << stem;
    made = s.has_file("SETUP.DAT");
  }
}

TEST(StartUp, KeysThatMustBeRebuiltAreRebuiltUnderAReverseStatusLine) {
  Session s;
  make_files(s);
  s.remove_file("NAMES.K02");
  EXPECT_EQ(s.run(), End::keys_ran_out);
  std::vector<Session::RowSeen> status = s.row_history(25);
  ASSERT_GE(status.size(), 5u);
  EXPECT_EQ(status[1].text, centred("OPENING FILE: NAMES.DAT"));
  EXPECT_EQ(status[2].text, centred("REBUILDING KEY FILES FOR NAMES.DAT"));
  EXPECT_EQ(status[2].attr, 0x70);
  EXPECT_EQ(status[3].text, std::string(80, ' '));
  EXPECT_EQ(status[3].attr, 0x07);
  EXPECT_EQ(status[4].text, centred("OPENING FILE: CATEGORY.DAT"));
  EXPECT_TRUE(s.has_file("NAMES.K02"));
}

// A damaged record is left out of the rebuilt keys; the others can all be reached, and the
// user is told once, on the status line and in a message, where to learn more.
TEST(StartUp, ARebuildLeavesADamagedRecordOutAndSaysSo) {
  Session s;
  s.with_files([] {
    for (const char* name : {"Abbot", "Brown", "Carter"}) add_person({.lname = name});
  });
  std::vector<std::uint8_t> data = *s.files.contents("data/NAMES.DAT");
  data[data.size() - 20] ^= 0x10;
  s.files.set_contents("data/NAMES.DAT", data);
  s.remove_file("NAMES.K01");
  s.keys("");
  s.then([&] {
    EXPECT_TRUE(on_screen(s, "'1 damaged record left out of NAMES.DAT: see kithly-tool check'"))
        << s.machine.screen.text();
    s.keys("Enter");
  });
  EXPECT_EQ(s.run(), End::keys_ran_out);
  std::vector<std::string> status = texts(s.row_history(25));
  EXPECT_NE(
      std::find(status.begin(), status.end(), centred("1 DAMAGED RECORD LEFT OUT OF NAMES.DAT")),
      status.end());
  EXPECT_EQ(*s.files.contents("data/NAMES.DAT"), data);
  s.with_files([] {
    book::NAMES().set_start(book::NAM_BY_LNAME);
    std::vector<std::string> names;
    while (!book::NAMES().eof()) {
      book::NAMES().next();
      names.push_back(std::string(book::NAM.LNAME.clip()));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Abbot", "Brown"}));
  });
}

// A data file cut short opens with every record it still holds whole; the user is told how
// many are missing, and the cut is left as it is.
TEST(StartUp, ADataFileCutShortOpensWithTheWholeRecordsAndSaysHowManyAreMissing) {
  Session s;
  s.with_files([] {
    for (const char* name : {"Abbot", "Brown", "Carter"}) add_person({.lname = name});
  });
  std::vector<std::uint8_t> data = *s.files.contents("data/NAMES.DAT");
  data.resize(data.size() - 100);
  s.files.set_contents("data/NAMES.DAT", data);
  s.keys("");
  s.then([&] {
    EXPECT_TRUE(on_screen(
        s, "'1 record missing from NAMES.DAT, which is cut short: see kithly-tool check'"))
        << s.machine.screen.text();
    s.keys("Enter");
  });
  EXPECT_EQ(s.run(), End::keys_ran_out);
  std::vector<std::string> status = texts(s.row_history(25));
  EXPECT_NE(std::find(status.begin(), status.end(), centred("1 RECORD MISSING FROM NAMES.DAT")),
            status.end());
  EXPECT_EQ(*s.files.contents("data/NAMES.DAT"), data);
  s.with_files([] {
    book::NAMES().set_start(book::NAM_BY_LNAME);
    std::vector<std::string> names;
    while (!book::NAMES().eof()) {
      book::NAMES().next();
      names.push_back(std::string(book::NAM.LNAME.clip()));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Abbot", "Brown"}));
  });
}

// A file that cannot be opened stops the program: Enter shows the same message again, any
// other key beeps, and only Esc ends the program, with exit code 0.
// `damage` may return a file that another program holds open during the run.
struct Fatal {
  const char* name;
  std::function<std::unique_ptr<store::KeyedFile>(Session&)> damage;
  std::string message;
  std::string explanation = "";  // added on standard error
};

class StartUpStops : public ::testing::TestWithParam<Fatal> {};

TEST_P(StartUpStops, TheStopMessageRepeatsUntilEsc) {
  const Fatal& c = GetParam();
  Session s;
  std::unique_ptr<store::KeyedFile> held = c.damage(s);
  s.keys("Enter");
  s.then([&] {
    EXPECT_TRUE(on_screen(s, "'" + c.message + "'")) << s.machine.screen.text();
    s.keys("'x' Enter");
  });
  s.then([&] {
    EXPECT_TRUE(on_screen(s, "'" + c.message + "'")) << s.machine.screen.text();
    EXPECT_EQ(s.tones().size(), 1u);  // the error beep for "x"
    s.keys("Esc");
  });
  EXPECT_EQ(s.run(), End::ended);
  EXPECT_EQ(s.exit_code(), screen::kStoppedExitCode);
  EXPECT_EQ(s.stop_reason(), c.message + c.explanation);
  EXPECT_EQ(s.machine.keys.keys_left(), 0u);
}

book::CategoryRecord other_programs_buffer;

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpStops,
    ::testing::Values(Fatal{"MemoMissing",
                            [](Session& s) {
                              make_files(s);
                              s.remove_file("NAMES.MEM");
                              return nullptr;
                            },
                            "Cannot Open Memo File for NAMES.DAT - Error: MEMO FILE NOT FOUND"},
                      // A second copy of the program: the first holds the files.
                      Fatal{"Locked",
                            [](Session& s) {
                              make_files(s);
                              auto other = std::make_unique<store::KeyedFile>(
                                  book::category_def(), book::record_bytes(other_programs_buffer),
                                  std::span<char>{}, s.files, Session::kDirectory);
                              other->open();
                              return other;
                            },
                            "Cannot Open CATEGORY.DAT - Error: ACCESS DENIED",
                            "\nThe folder is in use by another KITHLY: end that one first."},
                      // Not a first start: the damaged file is not added to.
                      Fatal{"SettingsDamaged",
                            [](Session& s) {
                              s.with_files([] {
                                book::SET = {};
                                book::SET.NAME = "Ann Smith";
                                book::SETUP().add();
                              });
                              book::SET = {};
                              std::vector<std::uint8_t> setup = *s.files.contents("data/SETUP.DAT");
                              setup[setup.size() - 20] ^= 0x01;
                              s.files.set_contents("data/SETUP.DAT", setup);
                              return nullptr;
                            },
                            "Cannot Open SETUP.DAT - Error: DATA FILE IS DAMAGED"},
                      // The memo file of a later release: version 3 in both header copies.
                      Fatal{"MemoFileOfANewerKithly",
                            [](Session& s) {
                              make_files(s);
                              std::vector<std::uint8_t> memo = *s.files.contents("data/NAMES.MEM");
                              memo[8] = memo[256 + 8] = 3;
                              s.files.set_contents("data/NAMES.MEM", memo);
                              return nullptr;
                            },
                            "Cannot Open NAMES.DAT - Error: NAMES.MEM IS FROM A NEWER KITHLY",
                            "\nNAMES.MEM was written by a newer KITHLY, which opens it; this one "
                            "leaves it as it is."},
                      Fatal{"DataFileMissingBesideItsMemos",
                            [](Session& s) {
                              s.with_files([] {
                                add_person({.lname = "Abbot", .memo = {{1, "x"}}});
                              });
                              s.remove_file("NAMES.DAT");
                              return nullptr;
                            },
                            "Cannot Create NAMES.DAT - Error: MISSING, BUT NAMES.MEM IS THERE"},
                      Fatal{"DiskFull",
                            [](Session& s) {
                              s.files.set_capacity(0);
                              return nullptr;
                            },
                            "Cannot Create NAMES.DAT - Error: DISK FULL"},
                      // Anyone else who can change the files could change the book.
                      Fatal{"FolderOpenToEveryone",
                            [](Session& s) {
                              s.files.set_folder_ownership({.open_to_all = true, .owner = "ann"});
                              return nullptr;
                            },
                            "Data Folder Open To Everyone - Fix: chmod 700 data",
                            "\nthe data folder data can be changed by anyone: chmod 700 data"},
                      Fatal{"FolderOfAnotherUser",
                            [](Session& s) {
                              s.files.set_folder_ownership({.foreign = true, .owner = "bob"});
                              return nullptr;
                            },
                            "Data Folder Belongs To bob - Use A Folder Of Your Own",
                            "\nthe data folder data belongs to bob: use a folder of your own, "
                            "or run as bob"}),
    [](const ::testing::TestParamInfo<Fatal>& info) { return info.param.name; });

TEST(StartUp, AFolderRefusedIsLeftAsItWas) {
  Session s;
  s.files.set_folder_ownership({.open_to_all = true, .owner = "ann"});
  s.keys("Esc");
  EXPECT_EQ(s.run(), End::ended);
  EXPECT_FALSE(s.has_file("NAMES.DAT"));
}

TEST(StartUp, AMissingMemoFileIsNotCreated) {
  Session s;
  make_files(s);
  s.remove_file("NAMES.MEM");
  s.keys("Enter Esc");
  EXPECT_EQ(s.run(), End::ended);
  EXPECT_FALSE(s.has_file("NAMES.MEM"));
  EXPECT_TRUE(s.has_file("NAMES.DAT"));
}

// A stop signal arrives as a key; the files are closed on the way out, so that the next
// start opens them without a rebuild.
TEST(StartUp, AStopSignalClosesTheFiles) {
  Session s;
  s.keys("Terminate");
  EXPECT_EQ(s.run(), End::ended);
  EXPECT_EQ(s.exit_code(), 0);
  s.run();
  for (const Session::RowSeen& r : s.row_history(25))
    EXPECT_EQ(r.text.find("REBUILDING"), std::string::npos);
}

}  // namespace
}  // namespace kithly::testing
