#include "store/file_errors.h"

#include <array>
#include <utility>

#include "store/keyed_file.h"

namespace kithly::store {
namespace {

constexpr std::array<std::pair<int, std::string_view>, 23> kTexts{{
    {error::kFileNotFound, "FILE NOT FOUND"},
    {error::kAccessDenied, "ACCESS DENIED"},
    {error::kRecordNotAvailable, "RECORD NOT AVAILABLE"},
    {error::kRecordNotFound, "RECORD NOT FOUND"},
    {error::kFileNotOpen, "FILE NOT OPEN"},
    {error::kDuplicateKey, "CREATES DUPLICATE KEY"},
    {error::kRebuildKeys, "KEY FILE MUST BE REBUILT"},
    {error::kDataFileDamaged, "DATA FILE IS DAMAGED"},
    {error::kFileAlreadyOpen, "FILE ALREADY OPEN"},
    {error::kDiskFull, "DISK FULL"},
    {error::kMemoNotFound, "MEMO FILE NOT FOUND"},
    {error::kMemoFileDamaged, "MEMO FILE IS DAMAGED"},
    {error::kInvalidKey, "INVALID KEY NUMBER"},
    {error::kInvalidDefinition, "INVALID FILE DEFINITION"},
    {error::kInvalidRequest, "INVALID REQUEST"},
    {error::kIoError, "I/O ERROR"},
    {error::kFileExists, "FILE ALREADY EXISTS"},
    {error::kSymbolicLink, "FILE IS A SYMBOLIC LINK"},
    {error::kNotRegularFile, "NOT A REGULAR FILE"},
    {error::kSavedForNextStart, "SAVED, APPLIED AT NEXT START"},
    {error::kMissingBesideItsFiles, "MISSING BESIDE ITS OTHER FILES"},
    {error::kLogDamaged, "REDO LOG IS DAMAGED"},
    {error::kNewerVersion, "FILE IS FROM A NEWER KITHLY"},
}};

}  // namespace

std::string error_text_of(int code) {
  if (code == 0) return {};
  for (const auto& [c, text] : kTexts) {
    if (c == code) return std::string(text);
  }
  return "ERROR " + std::to_string(code);
}

std::string error_text_of(int code, const std::string& path) {
  if (!path.empty() && code == error::kMissingBesideItsFiles)
    return "MISSING, BUT " + path + " IS THERE";
  if (!path.empty() && code == error::kLogDamaged) return path + " IS DAMAGED";
  if (!path.empty() && code == error::kNewerVersion) return path + " IS FROM A NEWER KITHLY";
  if (path.empty() || (code != error::kSymbolicLink && code != error::kNotRegularFile))
    return error_text_of(code);
  return path + (code == error::kSymbolicLink ? " IS A SYMBOLIC LINK" : " IS NOT A REGULAR FILE");
}

// The caller decides what an absent file means: KeyTree passes the I/O error code, because its
// file is already open.
int code_for(platform::FileStatus status, int missing) {
  using platform::FileStatus;
  switch (status) {
    case FileStatus::ok:
      return 0;
    case FileStatus::not_found:
      return missing;
    case FileStatus::permission_denied:
    case FileStatus::locked:
      return error::kAccessDenied;
    case FileStatus::no_space:
      return error::kDiskFull;
    case FileStatus::exists:
      return error::kFileExists;
    case FileStatus::symbolic_link:
      return error::kSymbolicLink;
    case FileStatus::not_regular:
    case FileStatus::is_directory:
      return error::kNotRegularFile;
    case FileStatus::io_error:
      return error::kIoError;
  }
  // Reached only by a value that none of the cases names.
  return error::kIoError;
}

}  // namespace kithly::store
