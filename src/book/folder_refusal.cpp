#include "book/folder_refusal.h"

#include "platform/file_system.h"

namespace kithly::book {

FolderRefusal folder_refusal(platform::FileSystem& files, const std::string& directory) {
  const platform::FolderOwnership ownership = files.folder_ownership(directory);
  if (ownership.status != platform::FileStatus::ok) return {};
  const std::string folder = directory.empty() ? "." : directory;
  if (ownership.foreign)
    return {"Data Folder Belongs To " + ownership.owner + " - Use A Folder Of Your Own",
            "the data folder " + folder + " belongs to " + ownership.owner +
                ": use a folder of your own, or run as " + ownership.owner};
  if (ownership.open_to_all)
    return {"Data Folder Open To Everyone - Fix: chmod 700 " + folder,
            "the data folder " + folder + " can be changed by anyone: chmod 700 " + folder};
  return {};
}

}  // namespace kithly::book
