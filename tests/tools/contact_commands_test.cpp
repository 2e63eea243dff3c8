#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/dates.h"
#include "support/command_run.h"
#include "support/folder_test.h"

namespace {

namespace fs = std::filesystem;

using ToolRun = kithly::testing::CommandRun;

// The tool on `args` in a shell; `streams` picks what is kept ("2>&1", "2>/dev/null").
ToolRun tool(const std::string& args, const std::string& streams = "2>&1") {
  // The redirection comes last and applies to the tool. With the default, messages on standard
  // error land in `out` as well, so an exact comparison covers both streams.
  return kithly::testing::run_command(kithly::testing::built_program("kithly-tool") + " " + args +
                                      " " + streams);
}

class ContactCommands : public kithly::testing::FolderTest {};

// The expected counts below come from these cards: two people, one category they share, and three
// e-mail addresses, two of them Anne's. Bob has no company, telephone or address, and his note
// names Anne.
const char* const kCards =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anne Smith\r\nN:Smith;Anne;;;\r\n"
    "EMAIL:anne@example.org\r\nEMAIL:a.smith@acme.example\r\nORG:Acme\r\n"
    "TEL;TYPE=home:202-555-0147\r\nADR:;;1 Main St;Springfield;IL;62701;\r\n"
    "CATEGORIES:friends\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Bob Jones\r\nN:Jones;Bob;;;\r\nEMAIL:bob@example.net\r\n"
    "CATEGORIES:friends\r\nNOTE:plays chess with Anne\r\nEND:VCARD\r\n";

TEST_F(ContactCommands, ImportedCardsAnswerQueryFindAndExport) {
  ToolRun import = tool("import " + dir() + " " + write("people.vcf", kCards));
  ASSERT_EQ(import.exit_code, 0) << import.out;
  EXPECT_EQ(import.out, "kithly-tool: 2 people imported, 1 category added\n");

  // The answer has a line for each address, not each person, so Anne alone gives 2. The lower-case
  // name on her card matches SMITH.
  ToolRun query = tool("query " + dir() + " SMITH", "2>/dev/null");
  EXPECT_EQ(query.exit_code, 0);
  EXPECT_EQ(query.out,
            "KITHLY: 2 addresses for SMITH\n"
            "anne@example.org\tAnne Smith\tAcme\n"
            "a.smith@acme.example\tAnne Smith\tAcme\n");
  // Jones comes before Smith although Anne's card was first in the file. The third column is the
  // company, or for Bob, who has none, his category, which now reads in capitals.
  EXPECT_EQ(tool("query " + dir() + " friends --no-header").out,
            "bob@example.net\tBob Jones\tFRIENDS\n"
            "anne@example.org\tAnne Smith\tAcme\n"
            "a.smith@acme.example\tAnne Smith\tAcme\n");
  // The heading is printed even with no match; the exit code of 1 tells the caller.
  ToolRun none = tool("query " + dir() + " nobody");
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.out, "KITHLY: 0 addresses for nobody\n");

  // Bob is found through his note, "plays chess with Anne"; his telephone and city columns stay
  // empty but keep their tabs.
  ToolRun find = tool("find " + dir() + " anne");
  EXPECT_EQ(find.exit_code, 0);
  EXPECT_EQ(find.out,
            "Bob Jones\t\t\n"
            "Anne Smith\t(202)555-0147 home\tSpringfield\n");
  EXPECT_EQ(tool("find " + dir() + " nobody").exit_code, 1);

  ToolRun cards = tool("export " + dir() + " --vcard", "2>/dev/null");
  EXPECT_EQ(cards.exit_code, 0);
  EXPECT_TRUE(cards.out.starts_with("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
  EXPECT_NE(cards.out.find("FN:Bob Jones\r\n"), std::string::npos);
  EXPECT_LT(cards.out.find("FN:Bob Jones"), cards.out.find("FN:Anne Smith"));
  // The export above shows that 4.0 is what comes without the option.
  ToolRun three = tool("export " + dir() + " --vcard --vcard-version 3.0", "2>/dev/null");
  EXPECT_NE(three.out.find("VERSION:3.0\r\n"), std::string::npos);
}

// As phones export them: 2.1 in quoted-printable UTF-8, and 3.0.
const char* const kChineseCards =
    "BEGIN:VCARD\r\nVERSION:2.1\r\n"
    "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E7=8E=8B;=E5=B0=8F=E6=98=8E;;;\r\n"
    "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E7=8E=8B=E5=B0=8F=E6=98=8E\r\n"
    "TEL;CELL:138 0013 8000\r\nEMAIL;HOME:xiaoming@example.cn\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//iPhone OS 17.0//EN\r\n"
    "N:李;娜;;;\r\nFN:李娜\r\nORG:北京大学;\r\n"
    "TEL;type=CELL;type=VOICE;type=pref:+86 139 1234 5678\r\n"
    "item1.ADR;type=HOME;type=pref:;;海淀区颐和园路5号;北京;;100871;中国\r\n"
    "item1.X-ABADR:cn\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:张;伟;;;\r\nFN:张伟\r\nNOTE:大学同学 🎓\r\n"
    "CATEGORIES:朋友\r\nEND:VCARD\r\n";

TEST_F(ContactCommands, CardsInChineseComeInWholeInTheCodePagesLetters) {
  ToolRun import = tool("import " + dir() + " " + write("contacts.vcf", kChineseCards));
  ASSERT_EQ(import.exit_code, 0) << import.out;
  EXPECT_EQ(import.out, "kithly-tool: 3 people imported, 1 category added\n");
  const std::string people = tool("export " + dir(), "2>/dev/null").out;
  for (const char* stored :
       {"Xiao Ming Wang,Xiao Ming,,Wang,", "Na Li,Na,,Li,", "Hai Dian Qu Yi He Yuan Lu 5 Ha",
        ",Bei Jing,,100871,", "Bei Jing Da Xue", "Wei Zhang,Wei,,Zhang,", "PENG YOU",
        "Da Xue Tong Xue ?"})
    EXPECT_NE(people.find(stored), std::string::npos) << stored << " in\n" << people;
  EXPECT_EQ(tool("query " + dir() + " 王 --no-header").out,
            "xiaoming@example.cn\tXiao Ming Wang\t\n");
}

// The changes are listed only when asked, for vCard and CSV alike; --transliterate, which
// old scripts give, changes nothing.
TEST_F(ContactCommands, VerboseListsEachChangeCardByCardAndRowByRow) {
  const std::string cards = write("polish.vcf",
                                  "BEGIN:VCARD\nVERSION:4.0\nN:Adams;Al;;;\nEND:VCARD\n"
                                  "BEGIN:VCARD\nVERSION:4.0\nN:Nowak;Łucja;;;\nEND:VCARD\n");
  const std::string rows = write("polish.csv", "LNAME,FNAME\nNowak,Łucja\n");
  const std::string imported = "kithly-tool: 2 people imported, 0 categories added\n";
  const struct {
    std::string file, options, out;
  } cases[] = {
      {cards, "", imported},
      {cards, " --transliterate", imported},
      {cards, " --verbose",
       "kithly-tool: " + cards + ": card 2 (Łucja Nowak), line 7, N: Ł as L\n" + imported},
      {rows, "", "kithly-tool: 1 person imported, 0 categories added\n"},
      {rows, " --verbose",
       "kithly-tool: " + rows +
           ": line 2, column 2 (FNAME): Ł as L\n"
           "kithly-tool: 1 person imported, 0 categories added\n"},
  };
  int folder = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + c.options);
    const std::string book = dir() + "/book" + std::to_string(++folder);
    fs::create_directories(book);
    ToolRun run = tool("import " + book + " " + c.file + c.options);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, c.out);
    EXPECT_NE(tool("export " + book).out.find("Lucja Nowak,Lucja,,Nowak"), std::string::npos);
  }
}

// Lines 20 to 25 of the file, after kCards; a card whose line 24 cannot be read.
const char* const kBrokenCard =
    "BEGIN:VCARD\nVERSION:3.0\nN:Adams;Al;;;\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ\n"
    "no colon here\nEND:VCARD\n";

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What can be read comes in; what cannot is named, and kept beside the file as it was.
TEST_F(ContactCommands, ACardThatCannotBeReadIsKeptInARejectsFileBesideTheFile) {
  const std::string cards =
      write("people.vcf", std::string(kCards) + kBrokenCard + "N:Stray\r\n" + kCards);
  ToolRun import = tool("import " + dir() + " " + cards);
  EXPECT_EQ(import.exit_code, 1);
  EXPECT_EQ(import.out,
            "kithly-tool: " + cards +
                ": line 24: not a property: no colon (the card of line 20 is left out)\n"
                "kithly-tool: " +
                cards +
                ": line 26: outside a card (BEGIN:VCARD ... END:VCARD)\n"
                "kithly-tool: 4 people imported, 1 category added\n"
                "kithly-tool: 2 of them given again in the file (same last name, first name and "
                "birthday); --skip-existing leaves them out\n"
                "kithly-tool: " +
                cards + ": 1 card and 1 line left out, kept as they were in " + dir() +
                "/people.rejected.vcf\n");
  const fs::path rejects = dir_ / "people.rejected.vcf";
  EXPECT_EQ(contents(rejects), std::string(kBrokenCard) + "N:Stray\r\n");
  EXPECT_EQ(fs::status(rejects).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  // Another import replaces it; one that leaves nothing out makes none.
  write("other.txt", std::string(kCards) + "N:Other\n");
  EXPECT_EQ(tool("import " + dir() + " " + dir() + "/other.txt --skip-existing").exit_code, 1);
  EXPECT_EQ(contents(dir_ / "other.txt.rejected.vcf"), "N:Other\n");
  EXPECT_EQ(tool("import " + dir() + " " + write("again.vcf", kCards)).exit_code, 0);
  EXPECT_FALSE(fs::exists(dir_ / "again.rejected.vcf"));

  fs::create_directories(dir_ / "new");
  fs::remove(rejects);
  ToolRun refused = tool("import " + dir() + "/new " + cards + " --all-or-nothing");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.out.find("kithly-tool: nothing was imported\n"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(dir_ / "new"));
  EXPECT_FALSE(fs::exists(rejects));
}

// Cards come from a pipe as well as a file, standard input as "-" or /dev/stdin; what a
// pipe leaves out is kept in the working folder.
TEST_F(ContactCommands, CardsFromAPipeKeepWhatIsLeftOutInTheWorkingFolder) {
  const std::string cards = write("people.vcf", kCards);
  const std::string program = kithly::testing::built_program("kithly-tool");
  for (const std::string input : {"-", "/dev/stdin"}) {
    SCOPED_TRACE(input);
    const std::string folder = dir() + "/book" + std::to_string(input.size());
    fs::create_directories(folder);
    ToolRun piped = kithly::testing::run_command("cat " + cards + " | " + program + " import " +
                                                 folder + " " + input + " 2>&1");
    EXPECT_EQ(piped.exit_code, 0) << piped.out;
    EXPECT_EQ(piped.out, "kithly-tool: 2 people imported, 1 category added\n");
  }

  const std::string wrong = write("wrong.vcf", std::string(kCards) + kBrokenCard);
  fs::create_directories(dir_ / "work");
  ToolRun left_out = kithly::testing::run_command("cd " + dir() + "/work && cat " + wrong + " | " +
                                                  program + " import " + dir() + "/book1 - 2>&1");
  EXPECT_EQ(left_out.exit_code, 1);
  EXPECT_EQ(left_out.out,
            "kithly-tool: -: line 24: not a property: no colon (the card of line 20 is left out)\n"
            "kithly-tool: 2 people imported, 0 categories added\n"
            "kithly-tool: 2 of them already in the book (same last name, first name and "
            "birthday); --skip-existing leaves them out\n"
            "kithly-tool: -: 1 card left out, kept as they were in kithly-rejected.vcf\n");
  EXPECT_EQ(contents(dir_ / "work" / "kithly-rejected.vcf"), kBrokenCard);
}

TEST_F(ContactCommands, BirthdaysOfTheNextDaysAndTheirCalendar) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  std::int32_t today =
      kithly::base::to_day_number(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  kithly::base::Date soon = kithly::base::from_day_number(today + 3);
  // Bob's birthday is written with the year 1900, which had no 29 February, so the day after is
  // taken.
  if (soon.month == 2 && soon.day == 29) soon = kithly::base::from_day_number(today + 4);
  char birthday[16];
  std::snprintf(birthday, sizeof birthday, "1980-%02d-%02d", soon.month, soon.day);
  // birthday + 5 skips "1980-": for 1980-06-10 Bob gets 1900-06-10. The output below gives no age
  // and no birth year for someone born in 1900.
  ASSERT_EQ(tool("import " + dir() + " " +
                 write("people.csv", std::string("LNAME,FNAME,BDAY\nSmith,Anne,") + birthday +
                                         "\nJones,Bob,1900-" + (birthday + 5) + "\n"))
                .exit_code,
            0);

  ToolRun within = tool("birthdays " + dir() + " --days 5");
  EXPECT_EQ(within.exit_code, 0);
  // The age counts to the year of the coming birthday, not to today's: on 30 December the birthday
  // falls on 2 January of the next year.
  EXPECT_NE(within.out.find("  Anne Smith  turns " + std::to_string(soon.year - 1980) + "\n"),
            std::string::npos)
      << within.out;
  EXPECT_NE(within.out.find("  Bob Jones  turns ?\n"), std::string::npos) << within.out;
  // 4 when the birthday was moved past 29 February.
  int to_go = soon == kithly::base::from_day_number(today + 3) ? 3 : 4;
  EXPECT_NE(within.out.find("in " + std::to_string(to_go) + " days"), std::string::npos);
  // The birthday is at least three days off, so a window of two days is empty.
  EXPECT_EQ(tool("birthdays " + dir() + " --days 2").out, "");

  ToolRun calendar = tool("export " + dir() + " --ics", "2>/dev/null");
  EXPECT_EQ(calendar.exit_code, 0);
  EXPECT_TRUE(calendar.out.starts_with("BEGIN:VCALENDAR\r\n"));
  EXPECT_NE(calendar.out.find("SUMMARY:Birthday: Anne Smith (1980)\r\n"), std::string::npos);
  EXPECT_NE(calendar.out.find("SUMMARY:Birthday: Bob Jones\r\n"), std::string::npos);
}

TEST_F(ContactCommands, WrongArgumentsGetTheUsage) {
  ToolRun help = tool("--help", "2>/dev/null");
  EXPECT_EQ(help.exit_code, 0);
  for (const char* command :
       {"check", "rebuild", "import", "--vcard", "--ics", "query", "find", "birthdays"})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  // Each is wrong in its own way: too few arguments, too many, a vCard version that is not
  // offered, two formats at once, a word for a number, an option without its value, and an unknown
  // option.
  for (const char* args :
       {"query", "find a b c", "export --vcard --vcard-version 2.1", "export --vcard --ics",
        "birthdays --days soon", "birthdays --days", "query x --frobnicate"}) {
    ToolRun wrong = tool(args);
    EXPECT_EQ(wrong.exit_code, 2) << args;
    EXPECT_NE(wrong.out.find("usage:"), std::string::npos) << args << ": " << wrong.out;
  }
}

}  // namespace
