#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/folder_status.h"
#include "platform/posix_file_system.h"
#include "support/command_run.h"

namespace kithly::platform {
namespace {

TEST(FolderOwnershipTest, TellsWhoElseCanChangeTheFolder) {
  testing::TempFolder temp;
  const std::string folder = temp.path().string();
  FolderOwnership own = folder_ownership(folder);
  EXPECT_EQ(own.status, FileStatus::ok);
  EXPECT_FALSE(own.open_to_all);
  EXPECT_FALSE(own.foreign);

  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  EXPECT_TRUE(folder_ownership(folder).open_to_all);
  ASSERT_EQ(::chmod(folder.c_str(), 0770), 0);
  EXPECT_FALSE(folder_ownership(folder).open_to_all);

  EXPECT_EQ(folder_ownership(folder + "/none").status, FileStatus::not_found);
}

// Root is trusted with every folder, and every folder trusts root.
TEST(FolderOwnershipTest, RootIsNeverForeign) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder away";
  testing::TempFolder temp;
  const std::string folder = temp.path().string();
  ASSERT_EQ(::chown(folder.c_str(), 4321, 4321), 0);
  const FolderOwnership given = folder_ownership(folder);
  EXPECT_FALSE(given.foreign);
  EXPECT_EQ(given.owner, "4321");
  EXPECT_EQ(folder_ownership("/").owner, "root");
}

// Root working in a user's folder leaves the new files the user's.
TEST(FolderOwnershipTest, FilesRootMakesBelongToTheFoldersOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder away";
  testing::TempFolder temp;
  ASSERT_EQ(::chown(temp.path().c_str(), 4321, 4322), 0);
  PosixFileSystem files;
  for (OpenMode mode : {OpenMode::create_new, OpenMode::create_trunc}) {
    const std::string path = (temp.path() / "NAMES.K01.TMP").string();
    std::unique_ptr<File> file;
    ASSERT_EQ(files.open(path, mode, file), FileStatus::ok);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
}

}  // namespace
}  // namespace kithly::platform
