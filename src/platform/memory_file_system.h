#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace kithly::platform {

// A file system in memory for tests. It remembers, per file, the bytes last made durable
// by a sync, and per directory the names last made durable by a directory sync, so that a
// test can cut the power and see what a real disk would have kept. Faults are injected at
// the Nth mutating call (create, write, sync, truncate, rename, remove, directory sync).
class MemoryFileSystem final : public FileSystem {
 public:
  enum class Fault {
    io_error,  // that call fails, later ones work
    no_space,  // that call fails as on a full disk, later ones work
    crash,     // that call is cut short (a write lands half) and every later call fails,
               // as if the program had died there; power_cut() restarts the machine
    // That call, when a sync, fails as Linux fails one: the pages it was to write never
    // reach the disk, yet count as written, so the next sync answers ok without them.
    // Any other call just fails.
    sync_lost,
    // That call, when a sync, fails although its pages reached the disk; any other call
    // just fails.
    sync_written,
  };

  MemoryFileSystem();
  ~MemoryFileSystem() override;

  FileStatus open(const std::string& path, OpenMode mode, std::unique_ptr<File>& out) override;
  FileStatus rename(const std::string& from, const std::string& to) override;
  FileStatus remove(const std::string& path) override;
  bool exists(const std::string& path) override;
  FileStatus sync_directory(const std::string& directory) override;
  // Folders are only a part of the names: every folder is there.
  FileStatus list_files(const std::string& directory, std::vector<std::string>& names) override;
  FileStatus make_directory(const std::string& directory) override;
  // What set_folder_ownership() last gave: a folder of the user's own until then.
  FolderOwnership folder_ownership(const std::string& directory) override;
  void set_folder_ownership(const FolderOwnership& ownership);
  // 1, 2, 3 ... in order: distinct within the file system, and the same in every run.
  std::uint64_t new_identity() override;

  // The `nth` mutating call from now (1 = the next) meets `fault`; `meanwhile`, when given,
  // is called as it fails, as another program would run at that instant. It may inject the
  // next fault, counted from that call.
  void inject(int nth, Fault fault, std::function<void()> meanwhile = {});
  void clear_fault();
  // Mutating calls made so far.
  int mutations() const;
  // After a crash (or at any time): files and names fall back to what was last synced;
  // with `keep_unsynced` everything that reached the files stays (the program died, the
  // machine did not). Locks of the dead program are gone either way.
  void power_cut(bool keep_unsynced);
  // A power cut after which, of the pages written since each file's last sync, those that
  // `keep` picks are on disk and the others as last synced: a disk writes back in any
  // order. `keep` is given the file's name, the page's place in the order the pages were
  // first written (from 0) and how many there are.
  void power_cut_keeping_pages(const std::function<bool(const std::string& path, std::size_t order,
                                                  std::size_t count)>& keep);

  // From now on every write and cut is remembered until its file is synced, the whole of a
  // write a crash cut short included, so that a power cut can keep any of them.
  void remember_unsynced();
  // A write (or, with `cut`, a truncate to `size`) not yet made durable by a sync.
  struct Unsynced {
    std::string path;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    bool cut = false;
  };
  std::vector<Unsynced> unsynced() const;
  // One unsynced write a power cut keeps, by its place in unsynced(): its first `bytes`
  // (a cut is kept when `bytes` is not 0).
  struct Kept {
    std::size_t write = 0;
    std::uint64_t bytes = 0;
  };
  // A power cut as a disk that reorders its writes and tears them may leave it: of the
  // unsynced writes only `kept` reach the files, in the order given; names fall back as in
  // power_cut(false).
  void power_cut_keeping(const std::vector<Kept>& kept);
  // Such a cut drawn from `seed`: any subset of the unsynced writes, in any order, each
  // keeping a prefix of whole 512-byte sectors of the file, or all of it.
  void random_power_cut(std::uint64_t seed);
  // Total bytes all files may hold; a write that would grow beyond fails with no_space.
  void set_capacity(std::uint64_t bytes);

  // The bytes of a file, or nullopt when it does not exist.
  std::optional<std::vector<std::uint8_t>> contents(const std::string& path) const;
  // Puts a file in place, durable at once.
  void set_contents(const std::string& path, std::vector<std::uint8_t> bytes);
  std::vector<std::string> names() const;

  struct Node;
  // Shared with the open files so that they can count their calls.
  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace kithly::platform
