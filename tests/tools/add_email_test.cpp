// add-email takes the sender of a mail piped to it, as a mail program's key runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/command_run.h"
#include "support/folder_test.h"

namespace {

using ToolRun = kithly::testing::CommandRun;

const std::string kMails = KITHLY_SOURCE_DIR "/tests/exchange/mails/";

class AddEmail : public kithly::testing::FolderTest {
 protected:
  std::string book() const { return dir() + "/book"; }
  ToolRun add(const std::string& mail_file) {
    return kithly::testing::run_command(kithly::testing::built_program("kithly-tool") +
                                        " add-email " + book() + " < '" + mail_file + "' 2>&1");
  }
  ToolRun tool(const std::string& args) {
    return kithly::testing::run_command(kithly::testing::built_program("kithly-tool") + " " + args +
                                        " 2>&1");
  }
};

TEST_F(AddEmail, EachSenderIsAddedOnceWhateverTheCaseOfTheAddress) {
  const struct {
    const char* file;
    const char* said;
  } mails[] = {
      {"mutt.eml", "added Jörg Müller <joerg@example.de>"},
      {"outlook.eml", "added John Smith <John.Smith@corp.example>"},
      {"webmail.eml", "added Lukasz Zólkiewski <lukasz.zolkiewski@webmail.example>"},
      {"mbox-comment.eml", "added Bob Jones <bob@example.net>"},
  };
  for (const auto& mail : mails) {
    ToolRun added = add(kMails + mail.file);
    EXPECT_EQ(added.exit_code, 0) << added.out;
    EXPECT_EQ(added.out, std::string("kithly-tool: ") + mail.said + "\n");
  }
  ToolRun again = add(write("again.eml", "From: Bob <BOB@Example.NET>\nSubject: x\n\nagain\n"));
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_EQ(again.out, "kithly-tool: BOB@Example.NET is already in the book as Bob Jones\n");

  ToolRun query = tool("query " + book() + " --no-header example");
  EXPECT_EQ(query.out,
            "bob@example.net\tBob Jones\t\n"
            "joerg@example.de\tJörg Müller\t\n"
            "John.Smith@corp.example\tJohn Smith\t\n"
            "lukasz.zolkiewski@webmail.example\tLukasz Zólkiewski\t\n");
}

TEST_F(AddEmail, AMailWithoutAUsableSenderAddsNoOneAndMakesNoFiles) {
  ToolRun none = add(write("none.eml", "Subject: no sender\n\nFrom: anne@example.org\n"));
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.out, "kithly-tool: the mail has no From: header; no one was added\n");
  ToolRun group = add(write("group.eml", "From: undisclosed-recipients:;\n\n"));
  EXPECT_EQ(group.exit_code, 1);
  EXPECT_FALSE(std::filesystem::exists(book() + "/NAMES.DAT"));
}

}  // namespace
