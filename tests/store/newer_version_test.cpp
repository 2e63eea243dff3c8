#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/crc32c.h"
#include "platform/memory_file_system.h"
#include "store/committed_read.h"
#include "store/data_identity.h"
#include "store/file_check.h"
#include "store/keyed_file.h"
#include "store/people.h"

// A file that a later KITHLY wrote is told as such, by its name, wherever it is read, and
// left as it is: its version is read before anything else is judged, so that whatever the
// later format lays out after it is never taken for damage.
namespace kithly::store {
namespace {

using platform::MemoryFileSystem;
using testing::PeopleBuffers;
using Bytes = std::vector<std::uint8_t>;

void make_book(MemoryFileSystem& fs) {
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.create();
  b.set("Alpha", "F", 1, 2, "Cat", "Co");
  b.set_memo("memo of alpha");
  file.add();
  file.close();
  ASSERT_EQ(file.error_code(), 0);
}

std::map<std::string, Bytes> snapshot(const MemoryFileSystem& fs) {
  std::map<std::string, Bytes> out;
  for (const std::string& name : fs.names()) out[name] = *fs.contents(name);
  return out;
}

// Version 3 at offset 8 of each header copy (the log has one, at 0); `relaid` puts other
// bytes after it, as a format laid out otherwise would, else the checksums are mended.
void make_newer(Bytes& bytes, bool log, bool relaid) {
  for (std::size_t at : log ? std::vector<std::size_t>{0} : std::vector<std::size_t>{0, 256}) {
    base::put_u32(bytes.data() + at + 8, 3);
    if (relaid) {
      for (std::size_t i = 12; i < 64; ++i) bytes[at + i] = static_cast<std::uint8_t>(i * 7);
    } else {
      base::put_u32(bytes.data() + at + 60, base::crc32c(bytes.data() + at, 60));
    }
  }
}

TEST(NewerVersion, AFileOfANewerKithlyIsNamedAndLeftAsItIs) {
  for (const char* name : {"PEOPLE.DAT", "PEOPLE.MEM", "PEOPLE.JNL"}) {
    for (bool relaid : {false, true}) {
      SCOPED_TRACE(std::string(name) + (relaid ? ", laid out otherwise" : ""));
      MemoryFileSystem fs;
      make_book(fs);
      const std::string path = std::string("d/") + name;
      Bytes bytes = *fs.contents(path);
      make_newer(bytes, std::string(name).ends_with(".JNL"), relaid);
      fs.set_contents(path, bytes);
      const auto before = snapshot(fs);
      const std::string told = std::string(name) + " IS FROM A NEWER KITHLY";

      PeopleBuffers b;
      KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
      file.open();
      EXPECT_EQ(file.error_code(), error::kNewerVersion) << file.error_detail();
      EXPECT_EQ(file.error_text(), told);
      EXPECT_FALSE(file.is_open());

      CheckResult check = check_file(testing::people_def(), fs, "d");
      EXPECT_EQ(check.outcome, CheckResult::Outcome::cannot_open);
      EXPECT_EQ(check.summary, "PEOPLE.DAT: cannot open (" + told + ")");
      CheckResult beside = check_committed(testing::people_def(), fs, "d");
      EXPECT_EQ(beside.summary, "PEOPLE.DAT: cannot open (" + told + ")");

      CommittedFindings found;
      Status read = read_committed(
          fs, "d", testing::people_def(), 1, b.record(), b.memo_span(),
          [](std::uint32_t) { ADD_FAILURE() << "a record was read"; }, found);
      EXPECT_EQ(read.code, error::kNewerVersion);
      EXPECT_EQ(error_text_of(read.code, read.detail), told);
      if (std::string(name) == "PEOPLE.DAT") {
        std::uint64_t identity = 0;
        EXPECT_EQ(read_data_identity(fs, "d", testing::people_def(), identity).code,
                  error::kNewerVersion);
      }
      EXPECT_TRUE(snapshot(fs) == before) << "files were changed";
    }
  }
}

}  // namespace
}  // namespace kithly::store
