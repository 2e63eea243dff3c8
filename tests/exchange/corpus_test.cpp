// Contact files as other programs write them, imported by the built tool: every card comes in,
// its export gives back every property it came with, and a round trip is a fixed point. The
// files of tests/exchange/corpus are held to their table; the folder that KITHLY_CORPUS_EXTRA
// names (real exports, which the repository does not keep) to the checks that need no table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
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
#include "exchange/csv.h"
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
using kithly::exchange::CsvReader;
using kithly::exchange::CsvRow;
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

// The folder of real exports to check besides the corpus; empty when none is named.
fs::path extra_folder() {
  const char* folder = std::getenv("KITHLY_CORPUS_EXTRA");
  return folder == nullptr ? fs::path() : fs::path(folder);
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

std::string lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool is_vcard_file(const fs::path& path) {
  return lowercase(path.extension().string()) == ".vcf";
}

bool is_contact_file(const fs::path& path) {
  return is_vcard_file(path) || lowercase(path.extension().string()) == ".csv";
}

CommandRun tool(const std::string& args) {
  return kithly::testing::run_command(kithly::testing::built_program("kithly-tool") + " " + args);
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

// A file imported into a book of its own, and the book's vCard export.
struct Imported {
  TempFolder folder;
  CommandRun import;
  CommandRun exported;
  std::vector<ExportedCard> cards;
};

void import_into(Imported& book, const fs::path& file, const std::string& options) {
  const std::string dir = quoted((book.folder.path() / "book").string());
  book.import = tool("import " + dir + " " + quoted(file.string()) + " " + options);
  book.exported = tool("export " + dir + " --vcard");
  book.cards = exported_cards(book.exported.out);
}

// The people a file holds as the format counts them: its cards (every BEGIN:VCARD line), or
// the rows of a CSV file after its header.
std::size_t people_in(const fs::path& path) {
  const std::string text = contents(path);
  std::size_t people = 0;
  if (is_vcard_file(path)) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      if (lowercase(line.substr(0, 11)) == "begin:vcard") ++people;
    return people;
  }
  CsvReader reader{std::string_view(text)};
  CsvRow row;
  while (reader.next(row) == CsvReader::Result::row) ++people;
  return people == 0 ? 0 : people - 1;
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

bool holds(const std::string& name, const std::string& value, std::string_view expected) {
  if (by_digits(name)) return digits(value) == digits(expected);
  return unescape_vcard_text(value).find(expected) != std::string::npos ||
         value.find(expected) != std::string::npos;
}

// The values of a card's properties of that name. LABEL has no property of its own in vCard
// 4.0: it is a parameter of ADR there.
std::vector<std::string> values_named(const Vcard& card, const std::string& name) {
  std::vector<std::string> values;
  for (const VcardProperty& p : card.properties) {
    if (p.name == name) values.push_back(p.value);
    if (name != "LABEL" || p.name != "ADR") continue;
    std::string label;
    for (const std::string& part : p.parameter("LABEL")) label += (label.empty() ? "" : ",") + part;
    if (!label.empty()) values.push_back(label);
  }
  return values;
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

// What tells one person from another: e-mail addresses, phones by their digits, names, UIDs.
std::set<std::string> identity(const Vcard& card) {
  std::set<std::string> marks;
  for (const VcardProperty& p : card.properties) {
    if (p.name == "TEL" && !digits(p.value).empty()) marks.insert("TEL " + digits(p.value));
    if (p.name == "EMAIL" || p.name == "FN" || p.name == "N" || p.name == "UID")
      marks.insert(p.name + " " + lowercase(unescape_vcard_text(p.value)));
  }
  return marks;
}

// The card of the export not yet `taken` that shares most of the given card's identity; null,
// with the reason in `why`, when none shares any.
const ExportedCard* closest_card(const Vcard& given, const std::vector<ExportedCard>& cards,
                                 std::vector<bool>& taken, std::string& why) {
  const std::set<std::string> wanted = identity(given);
  std::size_t best = 0;
  std::size_t best_shared = 0;
  for (std::size_t j = 0; j < cards.size(); ++j) {
    if (taken[j]) continue;
    std::size_t shared = 0;
    for (const std::string& mark : identity(cards[j].card)) shared += wanted.count(mark);
    if (shared > best_shared) {
      best = j;
      best_shared = shared;
    }
  }
  if (best_shared == 0) {
    why = "no card of the export shares an e-mail address, phone, name or UID with it";
    return nullptr;
  }
  taken[best] = true;
  return &cards[best];
}

std::string printable(std::string_view value) {
  std::string out;
  for (char c : value) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

std::string card_label(const fs::path& file, std::size_t index, const std::string& who) {
  return file.filename().string() + ", card " + std::to_string(index + 1) + " (" + who + ")";
}

void check_every_card_comes_in(const Imported& book, const fs::path& file, std::size_t people) {
  EXPECT_EQ(book.import.exit_code, 0) << file << ": " << book.import.err;
  EXPECT_EQ(book.cards.size(), people) << file << ": people in the export\n" << book.import.err;
}

// Whether anything came in; a failure that says why when nothing did.
bool came_in(const Imported& book, const fs::path& file) {
  if (!book.cards.empty()) return true;
  ADD_FAILURE() << file << ": nothing came in (import exit " << book.import.exit_code << "):\n"
                << book.import.err << book.import.out;
  return false;
}

void check_round_trip(const Imported& book, const fs::path& file) {
  TempFolder files;
  const fs::path first = files.path() / "first.vcf";
  std::ofstream(first, std::ios::binary) << book.exported.out;
  Imported again;
  import_into(again, first, "");
  EXPECT_EQ(again.import.exit_code, 0) << file << ": " << again.import.err;
  EXPECT_EQ(again.exported.out, book.exported.out)
      << file << ": export, import into a new folder and export again differ";
}

// Every property of every card of a vCard file, by name, as often as the card has it. The
// cards of the export are found by the table's keys, or without a table by what they share.
void check_every_property_comes_back(const Imported& book, const fs::path& file,
                                     const CorpusFile* table) {
  const std::vector<Vcard> given = read_cards(contents(file));
  if (table != nullptr) {
    ASSERT_EQ(given.size(), table->cards.size()) << file << ": cards in the file";
  }
  std::vector<bool> taken(book.cards.size(), false);
  for (std::size_t i = 0; i < given.size(); ++i) {
    std::string why;
    const ExportedCard* exported = table != nullptr
                                       ? card_with_key(book.cards, table->cards[i].key, why)
                                       : closest_card(given[i], book.cards, taken, why);
    const std::string who = table != nullptr ? std::string(table->cards[i].key)
                                             : "line " + std::to_string(given[i].line);
    if (exported == nullptr) {
      ADD_FAILURE() << card_label(file, i, who) << ": " << why;
      continue;
    }
    std::map<std::string, std::size_t> names;
    for (const VcardProperty& p : given[i].properties) ++names[p.name];
    std::string missing;
    for (const auto& [name, count] : names) {
      const std::size_t back = values_named(exported->card, name).size();
      if (back < count)
        missing += "  " + name + ": " + std::to_string(count) + " given, " + std::to_string(back) +
                   " in the export\n";
    }
    if (!missing.empty())
      ADD_FAILURE() << card_label(file, i, who) << ": properties lost:\n"
                    << missing << "the export of the card:\n"
                    << exported->text;
  }
}

class Corpus : public ::testing::TestWithParam<CorpusFile> {
 protected:
  void SetUp() override { import_into(book_, file(), GetParam().import_options); }
  fs::path file() const { return corpus_folder() / GetParam().name; }

  Imported book_;
};

TEST_P(Corpus, EveryCardComesIn) {
  check_every_card_comes_in(book_, file(), GetParam().cards.size());
}

TEST_P(Corpus, EachCardKeepsItsProperties) {
  if (!came_in(book_, file())) return;
  const CorpusFile& table = GetParam();
  for (std::size_t i = 0; i < table.cards.size(); ++i) {
    const CardExpected& expected = table.cards[i];
    std::string why;
    const ExportedCard* exported = card_with_key(book_.cards, expected.key, why);
    if (exported == nullptr) {
      ADD_FAILURE() << card_label(file(), i, expected.key) << ": " << why;
      continue;
    }
    std::string missing;
    for (const auto& [name, value] : expected.properties) {
      const std::vector<std::string> values = values_named(exported->card, name);
      const bool found = std::any_of(values.begin(), values.end(), [&](const std::string& v) {
        return value == nullptr || holds(name, v, value);
      });
      if (value == nullptr && found)
        missing += "  " + std::string(name) + " is in the export, and the file gives none\n";
      if (value != nullptr && !found)
        missing += "  " + std::string(name) + " \"" + printable(value) + "\"\n";
    }
    if (!missing.empty())
      ADD_FAILURE() << card_label(file(), i, expected.key) << ": not in the export:\n"
                    << missing << "the export of the card:\n"
                    << exported->text;
  }
}

TEST_P(Corpus, ARoundTripIsAFixedPoint) {
  if (came_in(book_, file())) check_round_trip(book_, file());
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
               [](const CorpusFile& file) { return is_vcard_file(file.name); });
  return files;
}

class CorpusCards : public Corpus {};

TEST_P(CorpusCards, EveryPropertyComesBack) {
  if (came_in(book_, file())) check_every_property_comes_back(book_, file(), &GetParam());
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

// The extra folder is read when the test runs, so that naming another folder needs no new
// build; each of its vCard and CSV files (a CSV with its header row) is checked in turn.
TEST(CorpusExtra, EveryFileComesInWhole) {
  const fs::path folder = extra_folder();
  if (folder.empty()) GTEST_SKIP() << "KITHLY_CORPUS_EXTRA names no folder of real exports";
  ASSERT_TRUE(fs::is_directory(folder)) << folder << " (KITHLY_CORPUS_EXTRA) is not a folder";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && is_contact_file(entry.path())) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << folder << " holds no .vcf or .csv file";
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    Imported book;
    import_into(book, file, "");
    check_every_card_comes_in(book, file, people_in(file));
    if (!came_in(book, file)) continue;
    if (is_vcard_file(file)) check_every_property_comes_back(book, file, nullptr);
    check_round_trip(book, file);
  }
}

}  // namespace
