#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "book/derived_fields.h"
#include "book/globals.h"
#include "book/program_files.h"
#include "book/records.h"
#include "platform/key_codes.h"
#include "platform_doubles/headless_platform.h"
#include "platform_doubles/memory_file_system.h"
#include "store/file_check.h"

// A storm of random keys against the whole program, started again each time it ends, over
// data files in memory; after each run the files must be consistent and every stored person
// must carry derived fields that agree with the fields they come from.
//
// The normal run types a few thousand keys. For a long storm:
//   KITHLY_MONKEY_KEYS=1000000 KITHLY_MONKEY_SEED=7 ./build/kithly_tests --gtest_filter='Monkey*'
// (the seed defaults to 1; the same seed and count give the same storm).
namespace kithly::testing {
namespace {

long from_environment(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : fallback;
}

// Keys weighted towards the ones the program acts on.
class KeyStorm {
 public:
  explicit KeyStorm(unsigned seed) : rng_(seed) {
    add(30, letters());
    add(10, {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '/', ' '});
    add(12, {key::kEnter});
    add(6, {key::kEsc});
    add(4, {key::kF4});
    add(6, {key::kF10});
    add(4, {key::kIns});
    add(3, {key::kDel});
    add(8, {key::kUp, key::kDown, key::kLeft, key::kRight});
    add(3, {key::kPgUp, key::kPgDn});
    add(1, {key::kCtrlPgUp, key::kCtrlPgDn});
    add(2, {key::kF5});
    add(1, {key::kF6});
    add(1, {key::kF7});
    add(2, {key::kTab, key::kShiftTab});
    add(2, {key::kBackspace, key::kHome, key::kEnd, key::kCtrlHome});
    add(1, {key::kF1, key::kF3, key::kCtrlEnter});
    pick_ = std::discrete_distribution<std::size_t>(weights_.begin(), weights_.end());
  }

  // Types `count` keys; now and then the user pauses, so that the lists' locator searches.
  void type(platform::ScriptedKeyboard& keys, int count) {
    for (int i = 0; i < count; ++i) {
      const std::vector<int>& group = groups_[pick_(rng_)];
      int code = group[std::uniform_int_distribution<std::size_t>(0, group.size() - 1)(rng_)];
      keys.press(code, std::bernoulli_distribution(0.1)(rng_) ? 60 : 0);
    }
  }

 private:
  static std::vector<int> letters() {
    std::vector<int> out;
    for (int c = 'a'; c <= 'z'; ++c) out.push_back(c);
    for (int c = 'A'; c <= 'Z'; ++c) out.push_back(c);
    return out;
  }
  void add(double weight, std::vector<int> codes) {
    weights_.push_back(weight);
    groups_.push_back(std::move(codes));
  }

  std::mt19937 rng_;
  std::vector<double> weights_;
  std::vector<std::vector<int>> groups_;
  std::discrete_distribution<std::size_t> pick_;
};

// The names form is the only writer of the derived fields, and every write of a person
// passes through their derivations.
void expect_derived_fields_agree(platform::MemoryFileSystem& files) {
  book::install_program_files(files, "data");
  store::KeyedFile& names = book::NAMES();
  names.open();
  ASSERT_EQ(names.error_code(), 0) << names.error_text();
  for (std::uint32_t k = 1; k <= names.highest_record_number(); ++k) {
    names.get(k);
    if (names.error_code() != 0) continue;
    book::NamesRecord derived = book::NAM;
    book::derive_full_name(derived);
    book::derive_csz(derived);
    book::derive_birthday_fields(derived);
    SCOPED_TRACE("record " + std::to_string(k));
    EXPECT_EQ(book::NAM.FULL_NAME, derived.FULL_NAME);
    EXPECT_EQ(book::NAM.CSZ, derived.CSZ);
    EXPECT_EQ(book::NAM.MONTH, derived.MONTH);
    EXPECT_EQ(book::NAM.DAY, derived.DAY);
    EXPECT_EQ(book::NAM.MO_NAME, derived.MO_NAME);
  }
  book::remove_program_files();
}

TEST(Monkey, ARandomStormOfKeysLeavesConsistentFiles) {
  const long budget = from_environment("KITHLY_MONKEY_KEYS", 5000);
  const auto seed = static_cast<unsigned>(from_environment("KITHLY_MONKEY_SEED", 1));
  constexpr int kChunk = 200;
  platform::MemoryFileSystem files;
  platform::HeadlessPlatform machine(files);
  machine.resources.add_directory(KITHLY_SOURCE_DIR "/help");
  machine.clock.set({2024, 6, 15}, 9 * 360000);
  KeyStorm storm(seed);
  // Whenever the keys run out the storm goes on, into the next run when the program has
  // ended meanwhile, until the budget is spent.
  long typed = 0;
  std::function<void()> more;
  more = [&] {
    if (typed >= budget) return;
    storm.type(machine.keys, kChunk);
    typed += kChunk;
    machine.keys.then(more);
  };
  machine.keys.then(more);
  platform::Platform platform = machine.platform();
  bool keys_left = true;
  for (int run = 1; keys_left; ++run) {
    try {
      app::run_program(platform, "data");
    } catch (const platform::ScriptEnded&) {
      keys_left = false;
    }
    for (const store::FileDef* def :
         {&book::names_def(), &book::category_def(), &book::setup_def(), &book::cards_def()}) {
      store::CheckResult check = store::check_file(*def, files, "data");
      ASSERT_EQ(check.outcome, store::CheckResult::Outcome::consistent)
          << "run " << run << ", seed " << seed << ": " << check.summary;
    }
    expect_derived_fields_agree(files);
    ASSERT_FALSE(::testing::Test::HasFailure()) << "run " << run << ", seed " << seed;
  }
  EXPECT_GE(machine.keys.keys_read(), budget);
  book::reset_globals();
}

}  // namespace
}  // namespace kithly::testing
