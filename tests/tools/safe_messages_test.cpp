// Names from a file that would command the terminal are shown escaped in messages.
#include <gtest/gtest.h>

#include <string>

#include "support/command_run.h"
#include "support/folder_test.h"

namespace {

using namespace std::string_literals;

class SafeMessages : public kithly::testing::FolderTest {};

// An xterm title change, a bell and a NUL.
const std::string kHostile = "\x1b]0;x\x07\0tail"s;
const std::string kHostileShown = "\\x1b]0;x\\x07\\x00tail";
// A property name is shown in capitals and cannot hold a semicolon: a screen clear.
const std::string kHostileName = "\x1b[2J\x07\0TAIL"s;
const std::string kHostileNameShown = "\\x1b[2J\\x07\\x00TAIL";

TEST_F(SafeMessages, AColumnNameACardsNameAndAPropertyNameAreShownEscapedAndWhole) {
  struct Case {
    std::string file, options, shown;
  };
  const Case cases[] = {
      {write("people.csv", "LNAME,Note" + kHostile + "\nSmith,1\n"), "", kHostileShown},
      // The list of what --verbose changed names the card.
      {write("people.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anne" + kHostile + "\r\nN:Smith" +
                               kHostile + ";Anne\r\nEND:VCARD\r\n"),
       " --verbose", kHostileShown},
      {write("broken.vcf", "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Smith;Anne\r\nNOTE" + kHostileName +
                               ";ENCODING=QUOTED-PRINTABLE:=ZZ\r\nEND:VCARD\r\n"),
       "", kHostileNameShown},
  };
  for (const Case& c : cases) {
    const kithly::testing::CommandRun run =
        kithly::testing::run_command(kithly::testing::built_program("kithly-tool") + " import " +
                                     c.file + ".book " + c.file + c.options + " 2>&1");
    EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
    for (char raw : {'\x1b', '\x07', '\0'})
      EXPECT_EQ(run.out.find(raw), std::string::npos) << c.file << ": " << run.out;
  }
}

}  // namespace
