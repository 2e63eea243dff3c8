#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/folder_status.h"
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

}  // namespace
}  // namespace kithly::platform
