#include "made_at_next_start.h"

#include <cstdio>

#include "book/records.h"
#include "store/keyed_file.h"

namespace kithly::tool {

const std::vector<const store::FileDef*>& program_file_defs() {
  static const std::vector<const store::FileDef*> defs{&book::names_def(), &book::category_def(),
                                                       &book::setup_def(), &book::cards_def()};
  return defs;
}

bool made_at_next_start(const store::FileDef& def, platform::FileSystem& files,
                        const std::string& directory) {
  auto there = [&](const std::string& name) {
    return files.exists(platform::join_path(directory, name));
  };
  if (there(def.name) || !store::left_of_a_missing_data_file(def, files, directory).empty())
    return false;
  for (const store::FileDef* other : program_file_defs())
    if (there(other->name)) return true;
  return false;
}

void say_made_at_next_start(const std::string& name) {
  std::printf("kithly-tool: %s: not there yet; the next start of KITHLY makes it\n", name.c_str());
}

}  // namespace kithly::tool
