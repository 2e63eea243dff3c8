// Import tells a vCard file from a CSV file by its first line, or is told with --vcard.
#include <gtest/gtest.h>

#include <string>

#include "support/command_run.h"
#include "support/folder_test.h"

namespace {

using ToolRun = kithly::testing::CommandRun;

class ImportKind : public kithly::testing::FolderTest {
 protected:
  ToolRun import(const std::string& args) {
    return kithly::testing::run_command(kithly::testing::built_program("kithly-tool") + " import " +
                                        dir() + "/book " + args + " 2>&1");
  }
};

const char* const kCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Anne\r\nEND:VCARD\r\n";

TEST_F(ImportKind, WithVcardTheFileMustBeOne) {
  ToolRun card = import(write("people.vcf", kCard) + " --vcard");
  EXPECT_EQ(card.exit_code, 0) << card.out;
  EXPECT_EQ(card.out, "kithly-tool: 1 person imported, 0 categories added\n");

  const std::string csv = write("people.csv", "LNAME,FNAME\nJones,Bob\n");
  ToolRun refused = import(csv + " --vcard");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.out, "kithly-tool: " + csv +
                             ": not a vCard file (--vcard): its first line is not a line of a "
                             "card\n");
  ToolRun piped = kithly::testing::run_command("printf 'LNAME\\nJones\\n' | " +
                                               kithly::testing::built_program("kithly-tool") +
                                               " import " + dir() + "/book - --vcard 2>&1");
  EXPECT_EQ(piped.exit_code, 1) << piped.out;
  EXPECT_EQ(kithly::testing::run_command(kithly::testing::built_program("kithly-tool") + " find " +
                                         dir() + "/book Jones")
                .exit_code,
            1);
}

// A card cut off at its start is a broken vCard file, not a CSV file of odd columns.
TEST_F(ImportKind, AFileThatStartsWithALineOfACardGetsTheErrorsOfACard) {
  for (const char* start : {"END:VCARD\r\n", "VERSION:3.0\r\n"}) {
    ToolRun broken = import(write("cut.vcf", std::string(start) + kCard));
    EXPECT_EQ(broken.exit_code, 1) << broken.out;
    EXPECT_NE(broken.out.find(": line 1: outside a card (BEGIN:VCARD ... END:VCARD)\n"),
              std::string::npos)
        << broken.out;
  }
}

}  // namespace
