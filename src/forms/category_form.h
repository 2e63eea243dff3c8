#pragma once

// One record of CATEGORY added (ACTION 1), changed (2) or deleted (3), in a small window by
// the cursor. The name is required and kept in capitals. Returns with ACTION 0 after its
// write, else with ACTION as it was.
namespace kithly::forms {

void CATEGORY_FRM();

}  // namespace kithly::forms
