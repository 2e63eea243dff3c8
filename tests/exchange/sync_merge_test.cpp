#include "exchange/sync_merge.h"

#include <gtest/gtest.h>

#include <string>

#include "support/person.h"

// The line a conflict leaves in the memo gives the folder's value of the part as a person
// reads it.
namespace kithly::exchange {
namespace {

TEST(SyncMerge, AConflictLineGivesTheFolderValueOfEachPart) {
  const book::NamesBuffer p = testing::names_record({.fname = "Anne",
                                                     .mname = "B",
                                                     .lname = "Smith",
                                                     .address = "1 Main St",
                                                     .city = "Springfield",
                                                     .state = "IL",
                                                     .zip = "62701",
                                                     .bday = {1970, 3, 9},
                                                     .h_phone = "(555)555-0101",
                                                     .phone_1 = "(555)555-0199",
                                                     .phone_label1 = "Mobile",
                                                     .category = "Friends",
                                                     .company = "Acme"});
  const struct {
    FieldGroup group;
    const char* line;
  } cases[] = {
      {FieldGroup::name, "Conflict: name: Anne B. Smith"},
      {FieldGroup::address, "Conflict: address: 1 Main St, Springfield IL 62701"},
      {FieldGroup::phones, "Conflict: phones: home (555)555-0101, Mobile (555)555-0199"},
      {FieldGroup::company, "Conflict: company: Acme"},
      {FieldGroup::category, "Conflict: category: Friends"},
      {FieldGroup::birthday, "Conflict: birthday: 1970-03-09"},
  };
  for (const auto& c : cases) EXPECT_EQ(conflict_line(p, c.group), c.line);
  EXPECT_EQ(conflict_line(testing::names_record({.fname = "Bob"}), FieldGroup::phones),
            "Conflict: phones: (none)");
}

}  // namespace
}  // namespace kithly::exchange
