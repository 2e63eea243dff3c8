#include "exchange/mail_sender.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "exchange/sender_card.h"

namespace kithly::exchange {
namespace {

std::string mail(const std::string& name) {
  std::ifstream in(KITHLY_SOURCE_DIR "/tests/exchange/mails/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(MailSender, TheSenderOfMailsAsMailProgramsSendThem) {
  struct Case {
    const char* file;
    const char* name;
    const char* address;
  };
  const Case cases[] = {
      {"mutt.eml", "Jörg Müller", "joerg@example.de"},
      {"thunderbird.eml", "Françoise Dupont-Lefèvre de la Rochefoucauld",
       "francoise.dupont@example.fr"},
      {"webmail.eml", "Łukasz Żółkiewski", "lukasz.zolkiewski@webmail.example"},
      {"outlook.eml", "Smith, John", "John.Smith@corp.example"},
      {"mbox-comment.eml", "Bob Jones", "bob@example.net"},
  };
  for (const Case& c : cases) {
    const std::string text = mail(c.file);
    ASSERT_FALSE(text.empty()) << c.file;
    const SenderReading reading = mail_sender(text);
    ASSERT_TRUE(reading.sender) << c.file << ": " << reading.why_not;
    EXPECT_EQ(reading.sender->name, c.name) << c.file;
    EXPECT_EQ(reading.sender->address, c.address) << c.file;
    EXPECT_EQ(reading.notice, "") << c.file;
  }
}

TEST(MailSender, TheFormsOfAFromHeader) {
  struct Case {
    const char* from;
    const char* name;
    const char* address;
  };
  const Case cases[] = {
      {"Anne Smith <anne@example.org>", "Anne Smith", "anne@example.org"},
      {"  \"Anne B. Smith\"   <anne@example.org> ", "Anne B. Smith", "anne@example.org"},
      {"\"Smith, Anne \\\"Annie\\\"\" <anne@example.org>", "Smith, Anne \"Annie\"",
       "anne@example.org"},
      {"anne@example.org (Anne Smith)", "Anne Smith", "anne@example.org"},
      {"anne@example.org (Anne (the elder) Smith)", "Anne (the elder) Smith", "anne@example.org"},
      {"anne@example.org", "", "anne@example.org"},
      {"<anne@example.org>", "", "anne@example.org"},
      {"Anne Smith (work) <anne@example.org>", "Anne Smith", "anne@example.org"},
      {"'Anne Smith' <anne@example.org>", "Anne Smith", "anne@example.org"},
      {"\"anne@example.org\" <anne@example.org>", "", "anne@example.org"},
      {"Anne <@relay.example:anne@example.org>", "Anne", "anne@example.org"},
      {"\"john smith\"@example.org", "", "\"john smith\"@example.org"},
      {"Anne Smith <anne@example.org>, Bob <bob@example.net>", "Anne Smith", "anne@example.org"},
      {"Friends: Anne <anne@example.org>, bob@example.net;", "Anne", "anne@example.org"},
      {"=?UTF-8?Q?J=C3=B6rg?= \"M.\" <j@example.de>", "Jörg M.", "j@example.de"},
      {"\"=?UTF-8?B?RG1pdHJpIFBldHJvdg==?=\" <d@example.ru>", "Dmitri Petrov", "d@example.ru"},
      {"=?UTF-8?Q?Anne=1B=5D0=3Bx=07?= <anne@example.org>", "Anne ]0;x", "anne@example.org"},
  };
  for (const Case& c : cases) {
    const SenderReading reading = mail_sender(std::string("From: ") + c.from + "\n\nbody\n");
    ASSERT_TRUE(reading.sender) << c.from << ": " << reading.why_not;
    EXPECT_EQ(reading.sender->name, c.name) << c.from;
    EXPECT_EQ(reading.sender->address, c.address) << c.from;
  }
}

TEST(MailSender, AMailWithoutAUsableSender) {
  struct Case {
    const char* mail;
    const char* why_not;
  };
  const Case cases[] = {
      {"Subject: hello\n\nFrom: anne@example.org\n", "the mail has no From: header"},
      {"", "the mail has no From: header"},
      {"From: undisclosed-recipients:;\n\n", "the From: header gives no address"},
      {"From: Anne Smith\n\n", "the From: header's AnneSmith is not an e-mail address"},
      {"From: Anne <anne@>\n\n", "the From: header's anne@ is not an e-mail address"},
      {"From: Anne <a,b@example.org>\n\n",
       "the From: header's a,b@example.org is not an e-mail address"},
  };
  for (const Case& c : cases) {
    const SenderReading reading = mail_sender(c.mail);
    EXPECT_FALSE(reading.sender) << c.mail;
    EXPECT_EQ(reading.why_not, c.why_not) << c.mail;
  }
  const SenderReading endless =
      mail_sender("From: " + std::string(300, 'x') + " <x@example.org>\n\n");
  ASSERT_TRUE(endless.sender);
  EXPECT_EQ(endless.sender->name, "");
  EXPECT_EQ(endless.notice,
            "the sender's name is longer than 256 bytes, which no name is, and was left out");
  const SenderReading koi8 = mail_sender("From: =?KOI8-R?B?7snLz8zByg==?= <n@example.ru>\n\n");
  ASSERT_TRUE(koi8.sender);
  EXPECT_EQ(koi8.sender->name, "");
  EXPECT_EQ(koi8.notice,
            "the sender's name is in a character set that cannot be read: "
            "=?KOI8-R?B?7snLz8zByg==?=");
}

TEST(MailSender, TheHeaderEndsAtItsFirstEmptyLine) {
  EXPECT_EQ(header_end("From: a@b.example\r\nSubject: x\r\n\r\nbody"), 33u);
  EXPECT_EQ(header_end("From: a@b.example\n\nbody"), 19u);
  EXPECT_EQ(header_end("\nbody"), 1u);
  EXPECT_EQ(header_end("From: a@b.example\nSubject: x\n"), std::nullopt);
  EXPECT_EQ(header_end("From: a@b.example\n\r"), std::nullopt);
}

TEST(SenderCard, TheSenderAsACardOfNameAndAddress) {
  struct Case {
    MailSender sender;
    const char* names;  // the card's lines between VERSION and EMAIL
  };
  const Case cases[] = {
      {{"Anne B. Smith", "anne@example.org"}, "FN:Anne B. Smith\r\n"},
      {{"Smith, John", "john@corp.example"}, "FN:John Smith\r\nN:Smith;John;;;\r\n"},
      {{"Smith, John, Jr.", "john@corp.example"}, "FN:Smith\\, John\\, Jr.\r\n"},
      {{"", "carol.x@example.net"}, "FN:carol.x\r\n"},
      {{"", "\"carol x\"@example.net"}, "FN:carol x\r\n"},
      {{"A; B\\C", "a@example.net"}, "FN:A\\; B\\\\C\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sender_card(c.sender), std::string("BEGIN:VCARD\r\nVERSION:4.0\r\n") + c.names +
                                         "EMAIL:" + c.sender.address + "\r\nEND:VCARD\r\n")
        << c.sender.name;
}

}  // namespace
}  // namespace kithly::exchange
