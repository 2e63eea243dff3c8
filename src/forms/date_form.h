#pragma once

// The date dialog: shows today's date; Enter accepts it, a typed date becomes the
// program's today for the rest of the run. The computer's clock is never changed.
namespace kithly::forms {

void SET_FRM();

}  // namespace kithly::forms
