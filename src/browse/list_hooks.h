#pragma once

#include <functional>

// The procedures the lists call that belong to the forms and the reports. Each hook holds
// the program's procedure; tests may put their own in (and the program's back afterwards).
// A hook left empty is called as a procedure the user left at once (ACTION unchanged).
namespace kithly::browse {

struct ListHooks {
  std::function<void()> names_form;        // NAMES_FRM: insert, change and delete of people
  std::function<void()> category_form;     // CATEGORY_FRM: the same for categories
  std::function<void()> co_report;         // CO_RPT, from the company list (F6)
  std::function<void()> all_bday_report;   // ALL_BDAY_RPT, from the birthday list (F6)
  std::function<void()> phone_cat_report;  // PHONE_CAT, from the names of a category (F6)
  std::function<void()> add_cat_report;    // ADD_CAT_RPT, from the names of a category (F7)
};

ListHooks& list_hooks();

// Runs a hooked procedure when it is plugged in.
inline void call(const std::function<void()>& procedure) {
  if (procedure) procedure();
}

}  // namespace kithly::browse
