#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "book/derived_fields.h"
#include "exchange/vcard_export.h"
#include "support/command_run.h"
#include "support/folder_test.h"
#include "support/kept_cards.h"

// Cards that came from phones, with fields changed in KITHLY laid over them, read by
// Debian's khard and abook.
namespace kithly::exchange {
namespace {

class VcardOverlayPeers : public testing::FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    KeptPerson android = android_phone_card();
    android.person.FNAME = "Annie";
    book::derive_full_name(android.person);
    KeptPerson iphone = iphone_card();
    iphone.person.PHONE_1 = "(202)555-0112";
    std::string all;
    int n = 0;
    std::filesystem::create_directories(dir_ / "cards");
    for (const KeptPerson& kept : {android, iphone, kithly_card()}) {
      std::string card = vcard_of(kept.person, VcardVersion::v4_0, kept.card.uid, &kept.card);
      write("cards/" + std::to_string(++n) + ".vcf", card);
      all += card;
    }
    cards_ = write("cards.vcf", all);
    std::filesystem::create_directories(dir_ / "config/khard");
    write("config/khard/khard.conf",
          "[addressbooks]\n[[book]]\npath = " + (dir_ / "cards").string() +
              "\n[general]\ndefault_action = list\n");
  }

  // What khard says to `args`, with the cards as its only address book.
  std::string khard(const std::string& args) {
    const std::string home = "XDG_CONFIG_HOME='" + dir() + "/config' XDG_DATA_HOME='" + dir() +
                             "/data' XDG_CACHE_HOME='" + dir() + "/cache' ";
    testing::CommandRun run = testing::run_command(home + "khard " + args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return run.out;
  }

  std::string cards_;
};

TEST_F(VcardOverlayPeers, KhardReadsEveryCardWithWhatItCameWith) {
  const std::string phones = khard("phone --parsable");
  for (const char* line :
       {"202-555-0147\tAnnie Müller\tCELL\n", "202-555-0100\tAnnie Müller\tHOME\n",
        "(202)555-0112\tKnudson\tBoat, voice\n", "+44 7700 900123\tKnudson\tCELL, VOICE\n",
        "(202)555-0111\tAnne B Smith\tGrandma's, voice\n"})
    EXPECT_NE(phones.find(line), std::string::npos) << line << " in\n" << phones;
  const std::string addresses = khard("postaddress --parsable");
  for (const char* line : {"'street': '1 Harbour Rd', 'code': '04101', 'city': 'Portland', "
                           "'region': 'ME', 'country': 'United States'}\tKnudson\tHOME, pref\n",
                           "'street': '9 Dock St', 'code': '04530', 'city': 'Bath', 'region': "
                           "'ME', 'country': ''}\tKnudson\tWORK\n"})
    EXPECT_NE(addresses.find(line), std::string::npos) << line << " in\n" << addresses;
  const std::string shown = khard("show --format yaml Knudson");
  for (const char* line : {"Formatted name: Knudson\n", "      - Sales\n", "Categories: sailing\n"})
    EXPECT_NE(shown.find(line), std::string::npos) << line << " in\n" << shown;
  EXPECT_NE(khard("show Annie").find("        Grüße\n        aus Köln\n"), std::string::npos);
}

TEST_F(VcardOverlayPeers, AbookReadsEveryCard) {
  const std::string out = dir() + "/cards.abook";
  testing::CommandRun run =
      testing::run_command("abook --convert --informat vcard --infile '" + cards_ +
                           "' --outformat abook --outfile '" + out + "'");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* line :
       {"name=Annie Müller\n", "mobile=202-555-0147\n", "notes=Grüße\\naus Köln\n",
        "name=Knudson\n", "email=k@example.org\n", "mobile=+44 7700 900123\n",
        "name=Anne B. Smith\n", "phone=(202)555-0147\n", "anniversary=19700228\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

}  // namespace
}  // namespace kithly::exchange
