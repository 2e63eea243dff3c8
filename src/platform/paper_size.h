#pragma once

#include <string>
#include <string_view>

namespace kithly::platform {

enum class PaperSize { letter, a4 };

// "a4" in any case is A4; every other name is Letter.
PaperSize paper_named(std::string_view name);

// The machine's paper as the print system reads it: PAPERSIZE when it is set, else the
// first name in the paper file, else Letter.
PaperSize machine_paper(const char* papersize_setting,
                        const std::string& paper_file = "/etc/papersize");

// The paper of this machine: machine_paper of its PAPERSIZE and /etc/papersize.
PaperSize this_machines_paper();

}  // namespace kithly::platform
