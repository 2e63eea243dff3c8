#pragma once

// The settings form over the dimmed main menu: the owner's name and address, the sound
// switch and whether the program opens with the phone list. It always rewrites the
// settings record, which must be in the SETUP buffer and current.
namespace kithly::forms {

void SETUP_FRM();

}  // namespace kithly::forms
