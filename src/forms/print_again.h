#pragma once

#include <functional>

namespace kithly::forms {

// The last stop of a dialog that prints (the month form, the category choice): ACTION 3 ends
// the form at once; otherwise ACTION becomes 2 and `print` runs. As printing leaves ACTION
// as it found it, the dialog's field 2 is selected again and the form goes on (false);
// a print that set ACTION to 0 ends the form (true).
bool print_again(const std::function<void()>& print);

}  // namespace kithly::forms
