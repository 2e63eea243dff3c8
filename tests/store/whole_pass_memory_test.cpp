#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/posix_file_system.h"
#include "store/keyed_file.h"
#include "store/people.h"

namespace kithly::store {
namespace {

// The pages of files mapped into this program that it holds in its memory, in KiB.
long resident_file_kib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("RssFile:")) return std::strtol(line.c_str() + 8, nullptr, 10);
  }
  return -1;
}

class WholePassMemory : public ::testing::Test {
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

// A read that goes on through a whole key ends holding none of the pages it brought in,
// and the records read as before the next time.
TEST_F(WholePassMemory, AReadThroughAWholeKeyLetsGoOfThePagesItBroughtIn) {
  testing::PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, dir);
  file.create();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  constexpr int kPeople = 60000;
  file.begin_batch();
  for (int i = 0; i < kPeople; ++i) {
    b.set("Name" + std::to_string(i * 7919 % kPeople), "F");
    b.set_memo("memo " + std::to_string(i));
    file.add();
  }
  file.commit_batch();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    const long before = resident_file_kib();
    file.set_start(testing::kByLname);
    int read = 0;
    for (; read < kPeople; ++read) {
      file.next();
      ASSERT_EQ(file.error_code(), 0) << file.error_detail();
    }
    const long at_the_last = resident_file_kib();
    EXPECT_GT(at_the_last - before, 8 * 1024);
    file.next();
    EXPECT_EQ(file.error_code(), error::kRecordNotAvailable);
    EXPECT_LT(resident_file_kib() - before, 1024);
  }
}

}  // namespace
}  // namespace kithly::store
