// The tool on the CSV exports of other address books, abook's written by Debian's abook.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/command_run.h"
#include "support/folder_test.h"

namespace {

namespace fs = std::filesystem;

using kithly::testing::CommandRun;
using kithly::testing::run_command;

CommandRun tool(const std::string& args) {
  return run_command(kithly::testing::built_program("kithly-tool") + " " + args);
}

std::string sample(const std::string& name) {
  return std::string(KITHLY_SOURCE_DIR) + "/tests/exchange/csv_formats/" + name;
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ContactImport : public kithly::testing::FolderTest {};

TEST_F(ContactImport, AnExportIsToldByItsHeaderAndARowThatNamesNoOneIsLeftOut) {
  CommandRun google = tool("import " + dir() + " " + sample("google.csv"));
  EXPECT_EQ(google.exit_code, 0) << google.err;
  EXPECT_EQ(google.out, "kithly-tool: " + sample("google.csv") +
                            ": read as Google Contacts CSV\n"
                            "kithly-tool: 3 people imported, 2 categories added\n");
  EXPECT_EQ(google.err, "");

  // From standard input, the row left out is kept in the working folder.
  const std::string file = sample("google_outlook.csv");
  CommandRun outlook =
      run_command("cd " + dir() + " && " + kithly::testing::built_program("kithly-tool") +
                  " import " + dir() + " - < " + file);
  EXPECT_EQ(outlook.exit_code, 1);
  EXPECT_EQ(
      outlook.out,
      "kithly-tool: -: read as Outlook CSV\nkithly-tool: 2 people imported, 2 categories added\n");
  EXPECT_EQ(outlook.err,
            "kithly-tool: -: line 3: the row gives no name, company or phone number\n"
            "kithly-tool: -: 1 row left out, kept as they were in kithly-rejected.csv\n");
  std::ifstream in(file, std::ios::binary);
  std::string header, second, third;
  std::getline(in, header);
  std::getline(in, second);
  std::getline(in, third);
  EXPECT_EQ(contents(dir_ / "kithly-rejected.csv"), header + "\n" + third + "\n");
  CommandRun strict = tool("import " + dir() + "/strict " + file + " --all-or-nothing");
  EXPECT_EQ(strict.exit_code, 1);
  EXPECT_NE(strict.err.find("kithly-tool: nothing was imported\n"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(dir_ / "strict"));

  CommandRun exported = tool("export " + dir());
  for (const char* person : {"Marie A. Curtis,Marie,A,Curtis,", "Jane Doe,Jane,,Doe,"})
    EXPECT_NE(exported.out.find(person), std::string::npos) << exported.out;
}

TEST_F(ContactImport, AHeaderOnlyExportAddsNoOneAndMakesNoFiles) {
  const std::string empty = write("contacts.csv",
                                  "First Name,Middle Name,Last Name,Labels,E-mail 1 - Label,"
                                  "E-mail 1 - Value\r\n");
  CommandRun run = tool("import " + dir() + "/book " + empty);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "kithly-tool: " + empty +
                         ": read as Google Contacts CSV\n"
                         "kithly-tool: 0 people imported, 0 categories added\n");
  EXPECT_TRUE(fs::is_empty(dir_ / "book"));
}

// abook's csv export as Debian's abook writes it, from a vCard.
TEST_F(ContactImport, AbooksCsvExportComesInWithFromAbook) {
  if (run_command("command -v abook").exit_code != 0) GTEST_SKIP() << "abook is not installed";
  const std::string cards = write("people.vcf",
                                  "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anne Example\r\n"
                                  "N:Example;Anne;;;\r\nEMAIL:anne@example.org\r\n"
                                  "EMAIL:anne@work.example.com\r\nTEL;TYPE=home:202-555-0147\r\n"
                                  "NICKNAME:Annie\r\nNOTE:Says \"hi\", always\r\nEND:VCARD\r\n"
                                  "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob\r\nEND:VCARD\r\n");
  const std::string csv = (dir_ / "people.csv").string();
  ASSERT_EQ(run_command("abook --convert --informat vcard --infile " + cards +
                        " --outformat csv --outfile " + csv)
                .exit_code,
            0);

  CommandRun run = tool("import " + dir() + "/book " + csv + " --from abook");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "kithly-tool: " + csv +
                         ": read as abook's csv export\n"
                         "kithly-tool: 2 people imported, 0 categories added\n");
  CommandRun exported = tool("export " + dir() + "/book");
  EXPECT_NE(exported.out.find("Anne Example,Anne,,Example,,,,,,,,0,0,0,(202)555-0147,,,,,,,,,"
                              "\"Nickname: Annie\r\nE-mail: anne@example.org\r\n"
                              "E-mail: anne@work.example.com\r\nSays \"\"hi\"\", always\"\r\n"),
            std::string::npos)
      << exported.out;
  EXPECT_NE(exported.out.find(",Bob,"), std::string::npos) << exported.out;

  // Without the option it is no CSV that import knows.
  CommandRun without = tool("import " + dir() + "/other " + csv);
  EXPECT_EQ(without.exit_code, 1);
  EXPECT_NE(without.err.find("nothing was imported"), std::string::npos) << without.err;
}

TEST_F(ContactImport, FromTakesOnlyAbookAndOnlyForItsCsv) {
  CommandRun other = tool("import " + dir() + " " + sample("abook.csv") + " --from outlook");
  EXPECT_EQ(other.exit_code, 2);
  EXPECT_EQ(other.err.rfind("kithly-tool: --from takes abook, for abook's csv export\n", 0), 0u)
      << other.err;
  const std::string card = write("one.vcf", "BEGIN:VCARD\nVERSION:3.0\nFN:A\nEND:VCARD\n");
  CommandRun vcard = tool("import " + dir() + " " + card + " --from abook");
  EXPECT_EQ(vcard.exit_code, 1);
  EXPECT_EQ(vcard.err, "kithly-tool: " + card +
                           ": --from abook is for abook's csv export, not a vCard file\n");
  EXPECT_FALSE(fs::exists(dir_ / "NAMES.DAT"));
}

}  // namespace
