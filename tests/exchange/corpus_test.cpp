// Contact files that other programs wrote, imported by the built tool: every card comes in,
// its export gives back every property it came with, and a round trip is a fixed point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/corpus_expectations.h"
#include "exchange/text_source.h"
#include "exchange/vcard_reader.h"
#include "support/command_run.h"

namespace kithly::testing {

// Test names and messages show the file, not the bytes of its expectations.
void PrintTo(const CorpusFile& file, std::ostream* out) {
  *out << file.name;
}

}  // namespace kithly::testing

namespace {

namespace fs = std::filesystem;
using kithly::exchange::unescape_vcard_text;
using kithly::exchange::Vcard;
using kithly::exchange::VcardProperty;
using kithly::exchange::VcardReader;
using kithly::testing::CardExpected;
using kithly::testing::CommandRun;
using kithly::testing::corpus_files;
using kithly::testing::CorpusFile;
using kithly::testing::TempFolder;

fs::path corpus_folder() {
  return fs::path(KITHLY_SOURCE_DIR) / "tests/exchange/corpus";
}

std::string quoted(const std::string& text) {
  return "'" + text + "'";
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool is_vcard_file(const CorpusFile& file) {
  return fs::path(file.name).extension() == ".vcf";
}

CommandRun tool(const std::string& args) {
  return kithly::testing::run_command(kithly::testing::built_program("kithly-tool") + " " + args);
}

// A book made from one file in a folder of its own, and its vCard export.
struct Imported {
  TempFolder folder;
  CommandRun import;
  CommandRun exported;
};

void import_into(Imported& book, const std::string& file, const std::string& options) {
  const std::string dir = quoted((book.folder.path() / "book").string());
  book.import = tool("import " + dir + " " + quoted(file) + " " + options);
  book.exported = tool("export " + dir + " --vcard");
}

// A card of an export with its text, for the messages.
struct ExportedCard {
  std::string text;
  Vcard card;
};

std::vector<Vcard> read_cards(const std::string& text) {
  kithly::exchange::TextInMemory source(text);
  VcardReader reader(source);
  std::vector<Vcard> cards;
  Vcard card;
  for (VcardReader::Result r; (r = reader.next(card)) != VcardReader::Result::end;)
    if (r == VcardReader::Result::card) cards.push_back(card);
  return cards;
}

std::vector<ExportedCard> exported_cards(const std::string& text) {
  std::vector<ExportedCard> cards;
  std::string card;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    card += line + "\n";
    if (line.rfind("END:VCARD", 0) == 0) {
      std::vector<Vcard> read = read_cards(card);
      cards.push_back({card, read.empty() ? Vcard{} : read.front()});
      card.clear();
    }
  }
  return cards;
}

std::string digits(std::string_view text) {
  std::string out;
  for (char c : text)
    if (std::isdigit(static_cast<unsigned char>(c))) out += c;
  return out;
}

bool by_digits(const std::string& name) {
  return name == "TEL" || name == "BDAY";
}

bool holds(const VcardProperty& property, std::string_view expected) {
  if (by_digits(property.name)) return digits(property.value) == digits(expected);
  return unescape_vcard_text(property.value).find(expected) != std::string::npos ||
         property.value.find(expected) != std::string::npos;
}

bool has_key(const Vcard& card, std::string_view key) {
  return std::any_of(card.properties.begin(), card.properties.end(), [&](const auto& p) {
    return unescape_vcard_text(p.value).find(key) != std::string::npos ||
           (p.name == "TEL" && digits(p.value) == digits(key));
  });
}

// The one card of the export that holds the key; null, with the reason in `why`, when not one.
const ExportedCard* card_with_key(const std::vector<ExportedCard>& cards, std::string_view key,
                                  std::string& why) {
  std::vector<const ExportedCard*> found;
  for (const ExportedCard& c : cards)
    if (has_key(c.card, key)) found.push_back(&c);
  if (found.size() == 1) return found.front();
  why = found.empty() ? "no card of the export holds it"
                      : std::to_string(found.size()) + " cards of the export hold it";
  return nullptr;
}

// LABEL has no property of its own in vCard 4.0: it is a parameter of ADR there.
std::size_t count_in(const Vcard& card, const std::string& name) {
  std::size_t n = 0;
  for (const VcardProperty& p : card.properties) {
    if (p.name == name) ++n;
    if (name == "LABEL" && p.name == "ADR" && !p.parameter("LABEL").empty()) ++n;
  }
  return n;
}

std::string printable(std::string_view value) {
  std::string out;
  for (char c : value) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

std::string card_label(const CorpusFile& file, std::size_t index, const CardExpected& card) {
  return std::string(file.name) + ", card " + std::to_string(index + 1) + " (" + card.key + ")";
}

class Corpus : public ::testing::TestWithParam<CorpusFile> {
 protected:
  void SetUp() override {
    import_into(book_, (corpus_folder() / GetParam().name).string(), GetParam().import_options);
    cards_ = exported_cards(book_.exported.out);
  }

  // Whether anything came in; a failure that says why when nothing did.
  bool imported() {
    if (!cards_.empty()) return true;
    ADD_FAILURE() << GetParam().name << ": nothing came in (import exit " << book_.import.exit_code
                  << "):\n"
                  << book_.import.err << book_.import.out;
    return false;
  }

  Imported book_;
  std::vector<ExportedCard> cards_;
};

TEST_P(Corpus, EveryCardComesIn) {
  EXPECT_EQ(book_.import.exit_code, 0) << book_.import.err;
  EXPECT_EQ(cards_.size(), GetParam().cards.size()) << GetParam().name << ": people in the export\n"
                                                    << book_.import.err;
}

TEST_P(Corpus, EachCardKeepsItsProperties) {
  if (!imported()) return;
  const CorpusFile& file = GetParam();
  for (std::size_t i = 0; i < file.cards.size(); ++i) {
    const CardExpected& expected = file.cards[i];
    std::string why;
    const ExportedCard* exported = card_with_key(cards_, expected.key, why);
    if (exported == nullptr) {
      ADD_FAILURE() << card_label(file, i, expected) << ": " << why;
      continue;
    }
    std::string missing;
    for (const auto& [name, value] : expected.properties) {
      const std::string wanted = name;
      const auto& properties = exported->card.properties;
      const bool found = std::any_of(properties.begin(), properties.end(), [&](const auto& p) {
        return p.name == wanted && (value == nullptr || holds(p, value));
      });
      if (value == nullptr && found)
        missing += "  " + wanted + " is in the export, and the file gives none\n";
      if (value != nullptr && !found) missing += "  " + wanted + " \"" + printable(value) + "\"\n";
    }
    if (!missing.empty())
      ADD_FAILURE() << card_label(file, i, expected) << ": not in the export:\n"
                    << missing << "the export of the card:\n"
                    << exported->text;
  }
}

TEST_P(Corpus, ARoundTripIsAFixedPoint) {
  if (!imported()) return;
  TempFolder files;
  const fs::path first = files.path() / "first.vcf";
  std::ofstream(first, std::ios::binary) << book_.exported.out;
  Imported again;
  import_into(again, first.string(), "");
  EXPECT_EQ(again.import.exit_code, 0) << again.import.err;
  EXPECT_EQ(again.exported.out, book_.exported.out)
      << GetParam().name << ": export, import into a new folder and export again differ";
}

std::string file_test_name(const ::testing::TestParamInfo<CorpusFile>& info) {
  std::string name = info.param.name;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Files, Corpus, ::testing::ValuesIn(corpus_files()), file_test_name);

std::vector<CorpusFile> vcard_files() {
  std::vector<CorpusFile> files;
  std::copy_if(corpus_files().begin(), corpus_files().end(), std::back_inserter(files),
               is_vcard_file);
  return files;
}

// Every property of every card, by name, as often as the card has it.
class CorpusCards : public Corpus {};

TEST_P(CorpusCards, EveryPropertyComesBack) {
  if (!imported()) return;
  const CorpusFile& file = GetParam();
  const std::vector<Vcard> given = read_cards(contents(corpus_folder() / file.name));
  ASSERT_EQ(given.size(), file.cards.size()) << file.name << ": cards in the file";
  for (std::size_t i = 0; i < given.size(); ++i) {
    std::string why;
    const ExportedCard* exported = card_with_key(cards_, file.cards[i].key, why);
    if (exported == nullptr) {
      ADD_FAILURE() << card_label(file, i, file.cards[i]) << ": " << why;
      continue;
    }
    std::map<std::string, std::size_t> names;
    for (const VcardProperty& p : given[i].properties) ++names[p.name];
    std::string missing;
    for (const auto& [name, count] : names) {
      const std::size_t back = count_in(exported->card, name);
      if (back < count)
        missing += "  " + name + ": " + std::to_string(count) + " given, " + std::to_string(back) +
                   " in the export\n";
    }
    if (!missing.empty())
      ADD_FAILURE() << card_label(file, i, file.cards[i]) << ": properties lost:\n"
                    << missing << "the export of the card:\n"
                    << exported->text;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusCards, ::testing::ValuesIn(vcard_files()), file_test_name);

TEST(CorpusFolder, EveryFileHasItsExpectations) {
  std::set<std::string> listed;
  for (const CorpusFile& file : corpus_files()) listed.insert(file.name);
  for (const auto& entry : fs::directory_iterator(corpus_folder())) {
    const std::string name = entry.path().filename().string();
    if (name == "README.md") continue;
    EXPECT_TRUE(listed.count(name)) << name << " has no expectations";
  }
}

}  // namespace
