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

platform::FileStatus CardFolder::write_all(const std::vector<Card>& cards) {
  auto temp = [this](const Card& card) {
    return platform::join_path(path_, temporary_name(card.name));
  };
  std::size_t written = 0, renamed = 0;
  platform::FileStatus status = platform::FileStatus::ok;
  while (status == platform::FileStatus::ok && written < cards.size()) {
    status = write_new_file(files_, temp(cards[written]), cards[written].bytes, false);
    ++written;
  }
  // Every new file is on the disk before any takes a card's name.
  if (status == platform::FileStatus::ok) status = files_.sync_disk(path_);
  while (status == platform::FileStatus::ok && renamed < cards.size()) {
    status = files_.rename(temp(cards[renamed]), platform::join_path(path_, cards[renamed].name));
    if (status == platform::FileStatus::ok) ++renamed;
  }
  for (std::size_t i = renamed; i < written; ++i) files_.remove(temp(cards[i]));
  return status;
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
