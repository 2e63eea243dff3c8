#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/posix_file_system.h"
#include "store/keyed_file.h"
#include "store/people.h"

namespace kithly::store {
namespace {

class PosixFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kithly-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string dir;
  platform::PosixFileSystem fs;
};

TEST_F(PosixFilesTest, FilesAreOwnerOnlyAndLockedWhileOpen) {
  testing::PeopleBuffers b1;
  testing::PeopleBuffers b2;
  KeyedFile first(testing::people_def(), b1.record(), b1.memo_span(), fs, dir);
  KeyedFile second(testing::people_def(), b2.record(), b2.memo_span(), fs, dir);
  first.create();
  ASSERT_EQ(first.error_code(), 0) << first.error_detail();
  b1.set("Lock", "Test");
  first.add();
  second.open();
  EXPECT_EQ(second.error_code(), error::kAccessDenied);
  EXPECT_EQ(second.error_text(), "ACCESS DENIED");
  EXPECT_FALSE(second.is_open());
  first.close();
  second.open();
  EXPECT_EQ(second.error_code(), 0) << second.error_detail();
  second.get(1);
  EXPECT_EQ(b2.person.lname.clip(), "Lock");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    struct stat st {};
    ASSERT_EQ(stat(entry.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << entry.path();
    ++files;
  }
  EXPECT_EQ(files, 7);  // data, four keys, memo, redo log
}

TEST_F(PosixFilesTest, PermissionDeniedIsAccessDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root is never denied";
  testing::PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, dir);
  file.create();
  file.close();
  chmod((dir + "/PEOPLE.DAT").c_str(), 0400);
  file.open();
  EXPECT_EQ(file.error_code(), error::kAccessDenied);
}

}  // namespace
}  // namespace kithly::store
