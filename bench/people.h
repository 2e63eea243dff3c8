#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "book/records.h"

// The people both stores are filled with: made up the same way on every run, with last
// names shared by many, mixed case, blank names, companies and birthdays, and memos.
namespace kithly::bench {

struct Person {
  book::NamesRecord record;
  std::string memo;  // blank-padded to the memo size, or empty for none
};

class PeopleGenerator {
 public:
  explicit PeopleGenerator(std::uint32_t seed = 1);
  Person next();
  // A last name as people are filed under, in any case: where a page read starts.
  std::string random_last_name();

 private:
  std::string pick_name(const std::vector<std::string>& pool);
  std::string mixed_case(std::string name);

  std::mt19937 random_;
  std::vector<std::string> last_names_;
  std::vector<std::string> first_names_;
  std::vector<std::string> companies_;
  std::vector<std::string> cities_;
};

}  // namespace kithly::bench
