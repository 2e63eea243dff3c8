#pragma once

#include <string>

// The commands of kithly-tool, each on the data files in `directory`. Each returns the
// program's exit code: 0 done, 1 the files (or the input) are not as they should be, 2 a
// file cannot be opened or written. Every message starts with "kithly-tool:".
namespace kithly::tool {

int check(const std::string& directory);
int rebuild(const std::string& directory);
int export_csv(const std::string& directory);
int import_csv(const std::string& directory, const std::string& csv_path);

}  // namespace kithly::tool
