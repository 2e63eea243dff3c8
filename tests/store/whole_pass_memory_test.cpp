#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "platform_doubles/forwarding_files.h"
#include "platform_doubles/memory_file_system.h"
#include "store/keyed_file.h"
#include "store/people.h"

namespace kithly::store {
namespace {

using platform::FileStatus;
using platform::OpenMode;

// The pages of files mapped into this program that it holds in its memory, in KiB.
long resident_file_kib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("RssFile:")) return std::strtol(line.c_str() + 8, nullptr, 10);
  }
  return -1;
}

// A large file lets go of the pages its reads brought in; a small one keeps them, as
// bringing them in again would cost more than they take.
TEST(WholePassMemory, ALargeFileLetsGoOfItsReadPagesAndASmallOneKeepsThem) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kithly-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  struct Remove {
    std::string dir;
    ~Remove() { std::filesystem::remove_all(dir); }
  } remove{pattern};
  platform::PosixFileSystem fs;
  for (const std::size_t mib : {std::size_t{80}, std::size_t{8}}) {
    SCOPED_TRACE(mib);
    std::unique_ptr<platform::File> file;
    ASSERT_EQ(fs.open(pattern + "/F" + std::to_string(mib), OpenMode::create_new, file),
              FileStatus::ok);
    std::vector<std::uint8_t> bytes(mib << 20, 'k');
    ASSERT_EQ(file->write(0, bytes), FileStatus::ok);
    const long before = resident_file_kib();
    std::vector<std::uint8_t> piece(4096);
    for (std::size_t at = 0, got = 0; at < bytes.size(); at += piece.size())
      ASSERT_EQ(file->read(at, piece, got), FileStatus::ok);
    const long read = resident_file_kib() - before;
    EXPECT_GT(read, static_cast<long>(mib) * 1024 * 3 / 4);
    file->let_go_of_read_pages();
    const long kept = resident_file_kib() - before;
    if (mib > 64)
      EXPECT_LT(kept, 1024);
    else
      EXPECT_GT(kept, read * 3 / 4);
  }
}

// Hands the files of a MemoryFileSystem on, counting the times they are asked to let go
// of their read pages.
class LettingGoCounted final : public platform::ForwardingFileSystem {
 public:
  LettingGoCounted() : ForwardingFileSystem(memory_) {}

  FileStatus open(const std::string& path, OpenMode mode,
                  std::unique_ptr<platform::File>& out) override {
    FileStatus status = inner_.open(path, mode, out);
    if (status == FileStatus::ok) out = std::make_unique<Counted>(*this, std::move(out));
    return status;
  }

  int let_go = 0;

 private:
  class Counted final : public platform::ForwardingFile {
   public:
    Counted(LettingGoCounted& owner, std::unique_ptr<platform::File> file)
        : ForwardingFile(std::move(file)), owner_(owner) {}
    void let_go_of_read_pages() override { ++owner_.let_go; }

   private:
    LettingGoCounted& owner_;
  };

  platform::MemoryFileSystem memory_;
};

// Only a read that went on from the start of a key to its end lets go of the pages: one
// that began within the key, or turned back on the way, has not passed over every record.
TEST(WholePassMemory, OnlyAReadFromTheStartOfAKeyToItsEndLetsGoOfThePages) {
  LettingGoCounted fs;
  testing::PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.create();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  for (int i = 0; i < 5; ++i) {
    b.set("Name" + std::to_string(i), "F");
    file.add();
  }
  const auto to_the_end = [&file] {
    do file.next();
    while (file.error_code() == 0);
    return file.error_code();
  };
  struct {
    const char* read;
    std::function<void()> start;
    bool lets_go;
  } cases[] = {
      {"from the start", [&] { file.set_start(testing::kByLname); }, true},
      {"from within the key", [&] { file.set_at(testing::kByLname, 3); }, false},
      {"turning back on the way",
       [&] {
         file.set_start(testing::kByLname);
         file.next();
         file.next();
         file.previous();
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read);
    fs.let_go = 0;
    c.start();
    EXPECT_EQ(to_the_end(), error::kRecordNotAvailable);
    if (c.lets_go)
      EXPECT_GT(fs.let_go, 0);
    else
      EXPECT_EQ(fs.let_go, 0);
  }
}

}  // namespace
}  // namespace kithly::store
