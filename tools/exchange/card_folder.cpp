#include "exchange/card_folder.h"

#include <algorithm>
#include <cstdio>

#include "exchange/sync_state.h"
#include "exchange/vcard_reader.h"
#include "exchange/whole_file.h"

namespace kithly::exchange {

CardFolder::CardFolder(platform::FileSystem& files, std::string path)
    : files_(files), path_(std::move(path)) {}

platform::FileStatus CardFolder::make() {
  return files_.make_directory(path_);
}

platform::FileStatus CardFolder::card_files(std::vector<std::string>& names) {
  std::vector<std::string> all;
  const platform::FileStatus status = files_.list_files(path_, all);
  names.clear();
  for (std::string& name : all)
    if (name.size() > 4 && name.ends_with(".vcf") && name[0] != '.') names.push_back(name);
  std::sort(names.begin(), names.end());
  return status;
}

platform::FileStatus CardFolder::read(const std::string& name, std::string& bytes, bool& too_long) {
  return read_whole_file(files_, platform::join_path(path_, name), VcardReader::kLongestCard, bytes,
                         too_long);
}

platform::FileStatus CardFolder::write(const std::string& name, std::string_view bytes) {
  return replace_whole_file(files_, path_, name, bytes);
}

platform::FileStatus CardFolder::remove(const std::string& name) {
  const platform::FileStatus status = files_.remove(platform::join_path(path_, name));
  return status == platform::FileStatus::not_found ? platform::FileStatus::ok : status;
}

platform::FileStatus CardFolder::sync() {
  return files_.sync_directory(path_);
}

std::string card_file_name(std::string_view uid) {
  const bool safe = !uid.empty() && uid.size() <= 200 && uid[0] != '.' &&
                    std::all_of(uid.begin(), uid.end(), [](char c) {
                      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
                             c == '@' || c == '+' || c == '=';
                    });
  if (safe) return std::string(uid) + ".vcf";
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.vcf", static_cast<unsigned long long>(card_hash(uid)));
  return name;
}

}  // namespace kithly::exchange
