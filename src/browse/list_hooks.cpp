/*
 * Holds one set of procedures for the whole program, built at the first call; a hook replaced
 * through the reference stays replaced until set again.
 */
#include "browse/list_hooks.h"

#include "forms/category_form.h"
#include "forms/names_form.h"
#include "reports/reports.h"

namespace kithly::browse {

ListHooks& list_hooks() {
  static ListHooks hooks{
      .names_form = forms::NAMES_FRM,
      .category_form = forms::CATEGORY_FRM,
      .co_report = reports::CO_RPT,
      .all_bday_report = reports::ALL_BDAY_RPT,
      .phone_cat_report = reports::PHONE_CAT,
      .add_cat_report = reports::ADD_CAT_RPT,
  };
  return hooks;
}

}  // namespace kithly::browse
