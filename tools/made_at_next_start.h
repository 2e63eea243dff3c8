#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "store/file_def.h"

namespace kithly::tool {

// NAMES, CATEGORY, SETUP and the card store, in the order the commands go through them.
const std::vector<const store::FileDef*>& program_file_defs();

// A file of the set that is simply not there yet, beside others that are: the next start
// of the program (or import) makes it, as a first start does. A data file whose memo file
// holds memos or whose log holds saves is missing, not yet to be made.
bool made_at_next_start(const store::FileDef& def, platform::FileSystem& files,
                        const std::string& directory);

void say_made_at_next_start(const std::string& name);

}  // namespace kithly::tool
