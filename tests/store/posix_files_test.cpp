#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix_file_system.h"
#include "store/committed_read.h"
#include "store/keyed_file.h"
#include "store/people.h"
#include "store/redo_log.h"

namespace kithly::store {
namespace {

class PosixFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so it needs a writable string; dir is set only once the
    // folder exists.
    std::string pattern = (std::filesystem::temp_directory_path() / "kithly-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string dir;
  platform::PosixFileSystem fs;
};

// Both handles live in one process, so the refusal needs a lock that belongs to the open handle; a
// classic fcntl lock, owned by the process, would let the second one in.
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
  // The close gives up the lock and leaves the added record on file, so the second handle can open
  // and read it as record 1.
  first.close();
  second.open();
  EXPECT_EQ(second.error_code(), 0) << second.error_detail();
  second.get(1);
  EXPECT_EQ(b2.person.lname.clip(), "Lock");
  // The mask drops the file type bits and keeps the permissions. Counting the entries also catches
  // a leftover: one temporary file would make it 8.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    struct stat st {};
    ASSERT_EQ(stat(entry.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << entry.path();
    ++files;
  }
  EXPECT_EQ(files, 7);  // data, four keys, memo, redo log
}

// The log is made small and grows in steps, each with its blocks on disk, so that a save
// overwrites them and its sync moves no size or block map; a checkpoint keeps its size.
TEST_F(PosixFilesTest, TheRedoLogGrowsInWholeStepsAndKeepsItsSize) {
  testing::PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, dir);
  file.create();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  const std::string log = dir + "/PEOPLE.JNL";
  auto expect_made = [&log](std::uint64_t size) {
    struct stat st {};
    ASSERT_EQ(stat(log.c_str(), &st), 0);
    EXPECT_EQ(static_cast<std::uint64_t>(st.st_size), size);
    EXPECT_GE(static_cast<std::uint64_t>(st.st_blocks) * 512, size) << "a hole";
  };
  expect_made(RedoLog::kFirstSize);
  for (int i = 0; i < 1000; ++i) {
    b.set("Name" + std::to_string(i), "F");
    file.add();
  }
  expect_made(4 * RedoLog::kFirstSize);
  file.close();
  expect_made(4 * RedoLog::kFirstSize);
}

// Reads come from a map of the file: they see every write at once, through this handle
// or another, and a file cut short under them reads as ended, never as a crash.
TEST_F(PosixFilesTest, AReaderBesideTheProgramSeesItsSavesAndASecondWriterIsRefused) {
  testing::PeopleBuffers b;
  KeyedFile program(testing::people_def(), b.record(), b.memo_span(), fs, dir);
  program.create();
  ASSERT_EQ(program.error_code(), 0) << program.error_detail();
  b.set("Beside", "Reader");
  b.set_memo("E-mail: reader@example.org");
  program.add();
  ASSERT_EQ(program.error_code(), 0) << program.error_detail();

  testing::PeopleBuffers read;
  std::vector<std::uint32_t> taken;
  CommittedFindings found;
  // The program still has the files open here. The reader has buffers of its own, so the values
  // checked below can only have come from disk; with one record on file they still hold it after
  // the call.
  Status status = read_committed(
      fs, dir, testing::people_def(), testing::kByLname, read.record(), read.memo_span(),
      [&](std::uint32_t n) { taken.push_back(n); }, found);
  ASSERT_TRUE(status.ok()) << status.detail;
  EXPECT_EQ(taken, std::vector<std::uint32_t>{1});
  EXPECT_EQ(read.person.lname.clip(), "Beside");
  EXPECT_EQ(read.memo_text(), "E-mail: reader@example.org");

  // Unlike read_committed, open() asks for the files as a second writer and must be refused while
  // the program has them. The detail is compared because the code alone would not tell a lock from
  // missing permissions.
  KeyedFile second(testing::people_def(), read.record(), read.memo_span(), fs, dir);
  second.open();
  EXPECT_EQ(second.error_detail(), kHeldByAnotherProgram);
  program.close();
  EXPECT_EQ(program.error_code(), 0);
}

// A file too large to keep is read again record by record through its map, which shows a
// save made after the pass at once, and the pass made again hands on the record as saved.
TEST_F(PosixFilesTest, AReaderTakesTheRecordsItHandsOnThroughTheMapAsTheProgramSaves) {
  testing::PeopleBuffers b;
  KeyedFile program(testing::people_def(), b.record(), b.memo_span(), fs, dir);
  program.create();
  constexpr int kPeople = 200;  // more reads than a file takes before it is mapped
  for (int n = 1; n <= kPeople; ++n) {
    b.set("P" + std::to_string(1000 + n), "F");
    b.set_memo("memo " + std::to_string(n));
    program.add();
  }
  // With the log empty, the save below rewrites the slots in place.
  program.close();
  program.open();
  ASSERT_EQ(program.error_code(), 0) << program.error_detail();
  testing::PeopleBuffers read;
  std::vector<std::string> seen;
  CommittedFindings found;
  Status status = read_committed(
      fs, dir, testing::people_def(), testing::kByLname, read.record(), read.memo_span(),
      [&](std::uint32_t n) {
        seen.push_back(read.person.fname.clip() + " " + read.memo_text());
        if (n != 1) return;
        program.get(kPeople);
        b.person.fname = "Saved";
        b.set_memo("memo saved");
        program.put();
        EXPECT_EQ(program.error_code(), 0) << program.error_detail();
      },
      found, 0);
  ASSERT_TRUE(status.ok()) << status.detail;
  ASSERT_EQ(seen.size(), std::size_t{kPeople});
  EXPECT_EQ(seen.front(), "F memo 1");
  EXPECT_EQ(seen[kPeople - 2], "F memo " + std::to_string(kPeople - 1));
  EXPECT_EQ(seen.back(), "Saved memo saved");
  program.close();
}

// The program's save holds the log's record lock while a reader waits for it; the record
// lock and the lock that keeps a second program out never meet.
TEST_F(PosixFilesTest, ARecordLockWaitsForTheOtherHolderAndIsApartFromTheFileLock) {
  const std::string path = dir + "/LOCKED.JNL";
  std::unique_ptr<platform::File> program;
  std::unique_ptr<platform::File> reader;
  ASSERT_EQ(fs.open(path, platform::OpenMode::create_new, program), platform::FileStatus::ok);
  ASSERT_EQ(fs.open(path, platform::OpenMode::read_only, reader), platform::FileStatus::ok);
  // With the whole-file lock held exclusively, a shared record lock on the other handle must still
  // be granted at once; if the two met, this step would fail or hang.
  ASSERT_EQ(program->lock(platform::LockKind::exclusive), platform::FileStatus::ok);
  EXPECT_EQ(reader->record_lock(platform::LockKind::shared), platform::FileStatus::ok);
  EXPECT_EQ(reader->record_unlock(), platform::FileStatus::ok);

  ASSERT_EQ(program->record_lock(platform::LockKind::exclusive), platform::FileStatus::ok);
  std::atomic<bool> reading{false};
  // The blocking call needs its own thread, as this one must go on to release the lock. The flag
  // is atomic because both threads use it.
  std::thread waiting([&] {
    EXPECT_EQ(reader->record_lock(platform::LockKind::shared), platform::FileStatus::ok);
    reading = true;
  });
  // Gives the thread time to reach the lock. A wrongly granted lock would set the flag within this
  // pause; a thread that is slow to start leaves it false too, so a busy machine causes no false
  // failure.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(reading);
  // The unlock has to come before the join, or the join would wait for a thread that waits for
  // this lock.
  EXPECT_EQ(program->record_unlock(), platform::FileStatus::ok);
  waiting.join();
  EXPECT_TRUE(reading);
}

TEST_F(PosixFilesTest, ReadsSeeEveryWriteAndAFileCutShortReadsAsEnded) {
  const std::string path = dir + "/MAPPED.BIN";
  std::unique_ptr<platform::File> ours;
  std::unique_ptr<platform::File> other;
  ASSERT_EQ(fs.open(path, platform::OpenMode::create_new, ours), platform::FileStatus::ok);
  ASSERT_EQ(fs.open(path, platform::OpenMode::read_write, other), platform::FileStatus::ok);
  // 12388 bytes: three full pages and 100 bytes of a fourth, so the file does not end on a page
  // boundary.
  const std::vector<std::uint8_t> pages(3 * 4096 + 100, 'a');
  ASSERT_EQ(ours->write(0, pages), platform::FileStatus::ok);
  // Returns only the bytes that were read, so a read at the end shows as a shorter string and one
  // past it as an empty string. Either way the status must be ok.
  auto read_at = [&](std::uint64_t offset) {
    std::array<std::uint8_t, 4> out{};
    std::size_t got = 0;
    EXPECT_EQ(ours->read(offset, out, got), platform::FileStatus::ok);
    return std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(got));
  };
  for (int i = 0; i < 100; ++i) EXPECT_EQ(read_at(5000), "aaaa");  // read often: mapped
  const std::vector<std::uint8_t> b(4, 'b');
  ASSERT_EQ(ours->write(5000, b), platform::FileStatus::ok);
  EXPECT_EQ(read_at(5000), "bbbb");
  const std::vector<std::uint8_t> c(4, 'c');
  ASSERT_EQ(other->write(6000, c), platform::FileStatus::ok);
  ASSERT_EQ(other->write(3 << 20, c), platform::FileStatus::ok);  // beyond the map
  EXPECT_EQ(read_at(6000), "cccc");
  EXPECT_EQ(read_at(3 << 20), "cccc");
  // Touching a mapped page that lies wholly past the end of its file raises SIGBUS, so the read
  // has to notice the new size first. With 100 bytes left, offset 5000 gives nothing, 98 gives two
  // bytes and 0 gives all four.
  ASSERT_EQ(other->truncate(100), platform::FileStatus::ok);
  EXPECT_EQ(read_at(5000), "");
  EXPECT_EQ(read_at(98), "aa");
  EXPECT_EQ(read_at(0), "aaaa");
}

// A file kept little of in memory is read wider than the map keeps, in small reads and
// large, through writes of its own and of another: every read gives the bytes of the file.
TEST_F(PosixFilesTest, AFileKeptLittleOfInMemoryReadsAsAnyOther) {
  const std::string path = dir + "/WIDE.BIN";
  std::unique_ptr<platform::File> ours;
  std::unique_ptr<platform::File> other;
  ASSERT_EQ(fs.open(path, platform::OpenMode::create_new, ours), platform::FileStatus::ok);
  ASSERT_EQ(fs.open(path, platform::OpenMode::read_write, other), platform::FileStatus::ok);
  constexpr std::size_t kSize = 12u << 20;
  std::vector<std::uint8_t> bytes(kSize);
  // i * 7 alone repeats every 256 bytes, which would make all pages alike. Adding the page number
  // sets neighbours apart: byte 0 is 0 and byte 4096 is 1, so data from the page next door is
  // noticed.
  for (std::size_t i = 0; i < kSize; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
  ASSERT_EQ(ours->write(0, bytes), platform::FileStatus::ok);
  // bytes is the model of what the file should hold; each write to the file must be copied into
  // it, or later comparisons fail.
  auto matches = [&](std::uint64_t offset, std::size_t size) {
    std::vector<std::uint8_t> out(size);
    std::size_t got = 0;
    EXPECT_EQ(ours->read(offset, out, got), platform::FileStatus::ok);
    return got == size && std::equal(out.begin(), out.end(), bytes.begin() + offset);
  };
  // The setting is switched on and then off again on the same handle, so both changes are met with
  // earlier reads behind them.
  for (bool little : {false, true, false}) {
    SCOPED_TRACE(little ? "kept little of" : "as usual");
    ours->keep_little_in_memory(little);
    // The step is ten pages and one byte, so each read starts one byte further into its page than
    // the last.
    for (std::uint64_t at = 0; at + 4096 <= kSize; at += 40961) ASSERT_TRUE(matches(at, 300)) << at;
    for (std::uint64_t at = 0; at + (1u << 20) <= kSize; at += (1u << 20) + 12345)
      ASSERT_TRUE(matches(at, 1u << 20)) << at;
    const std::uint64_t at = little ? 5u << 20 : 7u << 20;
    const std::vector<std::uint8_t> change(300, 'z');
    ASSERT_EQ(other->write(at, change), platform::FileStatus::ok);
    std::copy(change.begin(), change.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    // Reads 10 bytes on either side of the 300 changed ones, so a change that is missed, misplaced
    // or too wide shows up.
    EXPECT_TRUE(matches(at - 10, 320));
  }
}

// Another program cuts the data or memo file short while it is open: the records past the
// cut are damaged, the program goes on.
TEST_F(PosixFilesTest, AFileCutShortWhileOpenGivesDamagedRecordsNotACrash) {
  struct {
    const char* file;
    int code;
  } cases[] = {{"/PEOPLE.DAT", error::kDataFileDamaged}, {"/PEOPLE.MEM", error::kMemoFileDamaged}};
  for (const auto& c : cases) {
    // create() starts each case in an empty folder, so the file cut in the first case cannot
    // affect the second.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    testing::PeopleBuffers b;
    KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, dir);
    file.create();
    ASSERT_EQ(file.error_code(), 0) << file.error_detail();
    file.begin_batch();
    for (int i = 0; i < 300; ++i) {
      b.set("Person" + std::to_string(i), "Ann");
      b.set_memo("memo " + std::to_string(i));
      file.add();
    }
    file.commit_batch();
    ASSERT_EQ(file.error_code(), 0) << file.error_detail();
    for (std::uint32_t n = 1; n <= 300; ++n) {  // read often: mapped
      file.get(n);
      ASSERT_EQ(file.error_code(), 0) << c.file;
    }
    // Cuts by path, behind the back of the open handle, which gets no notice. The first 4096 bytes
    // stay; record 250 is expected to have lost its data or its memo.
    ASSERT_EQ(::truncate((dir + c.file).c_str(), 4096), 0);
    file.get(250);
    EXPECT_EQ(file.error_code(), c.code) << c.file;
    // Reads in key order ask ahead for slots past the cut as well.
    file.set_start(1);
    // Records whose bytes lie before the cut still read well, so the count is a lower bound and
    // not 300. Each of the 300 steps must return for the loop to finish, damaged or not.
    int damaged = 0;
    for (int i = 0; i < 300; ++i) {
      file.next();
      if (file.error_code() == c.code) ++damaged;
    }
    EXPECT_GT(damaged, 200) << c.file;
    b.set("After", "Cut");
    file.close();
  }
}

TEST_F(PosixFilesTest, PermissionDeniedIsAccessDenied) {
  // Root passes over the permission bits, so the open below would succeed.
  if (geteuid() == 0) GTEST_SKIP() << "root is never denied";
  testing::PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, dir);
  file.create();
  file.close();
  // The owner may still read but no longer write. The file was closed first, so a lock cannot be
  // the cause of the refusal.
  chmod((dir + "/PEOPLE.DAT").c_str(), 0400);
  file.open();
  EXPECT_EQ(file.error_code(), error::kAccessDenied);
}

// Gives the whole file byte for byte, or an empty string when it cannot be opened.
std::string text_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

// Something other than a regular file under one of the names of a data file: opening
// refuses it at once (never following a link, never waiting on a FIFO), names the file
// in the error text and leaves whatever the name pointed to untouched.
TEST_F(PosixFilesTest, ANameThatIsNotARegularFileIsRefusedAndNamed) {
  enum class Kind { link, dangling_link, fifo, folder };
  struct Case {
    const char* name;
    Kind kind;
    int code;
  };
  const Case cases[] = {
      {"PEOPLE.DAT", Kind::link, store::error::kSymbolicLink},
      {"PEOPLE.DAT", Kind::fifo, store::error::kNotRegularFile},
      {"PEOPLE.DAT", Kind::folder, store::error::kNotRegularFile},
      {"PEOPLE.MEM", Kind::link, store::error::kSymbolicLink},
      {"PEOPLE.MEM", Kind::fifo, store::error::kNotRegularFile},
      {"PEOPLE.JNL", Kind::link, store::error::kSymbolicLink},
      {"PEOPLE.JNL", Kind::dangling_link, store::error::kSymbolicLink},
      {"PEOPLE.JNL", Kind::fifo, store::error::kNotRegularFile},
      {"PEOPLE.K01", Kind::link, store::error::kSymbolicLink},
      {"PEOPLE.K02", Kind::dangling_link, store::error::kSymbolicLink},
      {"PEOPLE.K01", Kind::fifo, store::error::kNotRegularFile},
      {"PEOPLE.K03", Kind::folder, store::error::kNotRegularFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(" kind ") + std::to_string(static_cast<int>(c.kind)));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store::testing::PeopleBuffers b;
    store::KeyedFile file(store::testing::people_def(), b.record(), b.memo_span(), fs, dir);
    // A complete, valid set of files is made first, so the one name replaced below is the only
    // reason for the open to fail.
    file.create();
    b.set("Link", "Test");
    file.add();
    file.close();
    const std::string path = dir + "/" + c.name;
    const std::string moved = dir + "/moved";
    const std::string other = dir + "/other.txt";
    // The real file lives on as the link's target. Following the link would therefore find good
    // data and open without complaint, which makes the refusal a test of the link itself.
    std::filesystem::rename(path, moved);
    std::ofstream(other) << "the user's own file";
    switch (c.kind) {
      case Kind::link:
        std::filesystem::create_symlink(moved, path);
        break;
      case Kind::dangling_link:
        std::filesystem::create_symlink(dir + "/nowhere", path);
        break;
      case Kind::fifo:
        // An ordinary open of a FIFO can block until another process opens the other end, so a
        // wrong open may show as a hang here.
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
      case Kind::folder:
        std::filesystem::create_directory(path);
        break;
    }
    const std::string moved_before = text_of(moved);
    file.open();
    EXPECT_EQ(file.error_code(), c.code);
    EXPECT_NE(file.error_text().find(path), std::string::npos) << file.error_text();
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(text_of(moved), moved_before);
    // symlink_status looks at the name itself and not at its target. The refused entry must still
    // be there in its own kind, neither removed nor replaced by a new file.
    EXPECT_EQ(std::filesystem::symlink_status(path).type(),
              c.kind == Kind::fifo     ? std::filesystem::file_type::fifo
              : c.kind == Kind::folder ? std::filesystem::file_type::directory
                                       : std::filesystem::file_type::symlink);
  }
}

// A file's known size follows its own writes and truncations, and after either lock it
// holds what another handle wrote while the lock was not yet taken.
TEST_F(PosixFilesTest, AKnownSizeFollowsOwnChangesAndIsLearnedAgainAtALock) {
  const std::string path = dir + "/K.BIN";
  std::unique_ptr<platform::File> writer;
  ASSERT_EQ(fs.open(path, platform::OpenMode::create_new, writer), platform::FileStatus::ok);
  const std::vector<std::uint8_t> bytes(100, 7);
  ASSERT_EQ(writer->write(0, {bytes.data(), 10}), platform::FileStatus::ok);
  struct Case {
    const char* what;
    std::function<void(platform::File&)> step;
    std::uint64_t known;
  };
  // The steps run in order on one handle, each starting from the size the last one left: 10 as
  // opened, 30 + 20 = 50 after the write past the end, still 50 after bytes 0 to 4 are rewritten,
  // then 40 after the truncation. Reordering the cases changes the expected sizes.
  const Case cases[] = {
      {"as opened", [](platform::File&) {}, 10},
      {"own write past the end",
       [&](platform::File& f) {
         f.write(30, {bytes.data(), 20});
       },
       50},
      {"own write inside",
       [&](platform::File& f) {
         f.write(0, {bytes.data(), 5});
       },
       50},
      {"own truncation", [](platform::File& f) { f.truncate(40); }, 40},
      {"another's write, then a lock",
       [&](platform::File& f) {
         // This goes through the other handle, so file cannot learn of the 90 bytes from its own
         // writes; only the lock that follows gives it the occasion to look again.
         writer->write(0, {bytes.data(), 90});
         f.lock(platform::LockKind::shared);
       },
       90},
      {"another's write, then a record lock",
       [&](platform::File& f) {
         writer->write(0, {bytes.data(), 100});
         f.record_lock(platform::LockKind::shared);
         f.record_unlock();
       },
       100},
  };
  std::unique_ptr<platform::File> file;
  ASSERT_EQ(fs.open(path, platform::OpenMode::read_write, file), platform::FileStatus::ok);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.step(*file);
    std::uint64_t known = 0;
    ASSERT_EQ(file->known_size(known), platform::FileStatus::ok);
    EXPECT_EQ(known, c.known);
  }
}

// A rebuild interrupted before its rename leaves PEOPLE.K01.TMP; the next rebuild removes
// it, and when it is a link to a file of the user's, that file is left as it was.
TEST_F(PosixFilesTest, AStaleRebuildFileIsRemovedByTheNextRebuildWithoutTouchingWhatItLinksTo) {
  store::testing::PeopleBuffers b;
  store::KeyedFile file(store::testing::people_def(), b.record(), b.memo_span(), fs, dir);
  file.create();
  file.close();
  const std::string own = dir + "/own.txt";
  std::ofstream(own) << "keep me";
  chmod(own.c_str(), 0644);
  std::filesystem::create_symlink(own, dir + "/PEOPLE.K01.TMP");
  std::ofstream(dir + "/PEOPLE.K02.TMP") << "half a key file";
  file.open();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  file.rebuild_keys();
  EXPECT_EQ(file.error_code(), 0) << file.error_detail();
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir + "/PEOPLE.K01.TMP")));
  EXPECT_FALSE(std::filesystem::exists(dir + "/PEOPLE.K02.TMP"));
  file.close();
  EXPECT_EQ(text_of(own), "keep me");
  struct stat st {};
  ASSERT_EQ(stat(own.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Every file is made new: a second name of an old key file keeps the old bytes.
TEST_F(PosixFilesTest, ANewFileNeverWritesThroughAnotherNameOfTheOld) {
  std::unique_ptr<platform::File> file;
  const std::string path = dir + "/K.TMP";
  const std::string other = dir + "/other";
  std::ofstream(other) << "the user's";
  // A hard link makes both names the same file, so truncating it in place would empty the user's
  // file too. create_trunc has to put a new file under this name instead.
  ASSERT_EQ(link(other.c_str(), path.c_str()), 0);
  ASSERT_EQ(fs.open(path, platform::OpenMode::create_trunc, file), platform::FileStatus::ok);
  const std::uint8_t bytes[] = {'n', 'e', 'w'};
  ASSERT_EQ(file->write(0, bytes), platform::FileStatus::ok);
  // Drops the handle before the files are read back by name.
  file.reset();
  EXPECT_EQ(text_of(other), "the user's");
  EXPECT_EQ(text_of(path), "new");

  std::filesystem::remove(path);
  std::filesystem::create_symlink(other, path);
  // For a symbolic link the two modes differ: create_trunc reports the link, while create_new
  // finds the name taken, whatever it points to. Neither may touch the target.
  EXPECT_EQ(fs.open(path, platform::OpenMode::create_trunc, file),
            platform::FileStatus::symbolic_link);
  EXPECT_EQ(fs.open(path, platform::OpenMode::create_new, file), platform::FileStatus::exists);
  EXPECT_EQ(text_of(other), "the user's");
}

}  // namespace
}  // namespace kithly::store
