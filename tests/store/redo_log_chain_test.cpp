#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/crc32c.h"
#include "platform/memory_file_system.h"
#include "store/keyed_file.h"
#include "store/redo_log.h"

// The chain rules of the redo log, one forged log per case: which entries replay makes
// saves of, where the chain ends, and when the log is damage rather than a torn tail.
namespace kithly::store {
namespace {

using platform::MemoryFileSystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint64_t kIdentity = 0x1D;
constexpr std::uint32_t kRound = 7;
constexpr std::uint32_t kDataSlot = 20;
constexpr std::uint32_t kMemoSlot = 12;
constexpr std::uint32_t kReach = 100;  // slots each file holds before the log

struct Image {
  std::uint8_t store = 0;
  std::uint32_t slot = 1;
};

// One entry as written, and how it is spoilt. Every field left alone is what the writer
// would have put: the next sequence number, this round, the link to the entry before.
struct Forged {
  bool commit = true;
  std::vector<Image> images = {{}};
  std::int64_t seq_step = 1;  // from the entry before
  std::uint32_t round = kRound;
  bool unlinked = false;       // a link to no entry before it
  bool torn = false;           // a byte changed after its checksum was taken
  std::int32_t count_off = 0;  // image count stated beside the images written
  std::uint32_t extra = 0;     // bytes after the images, inside the checksum
};

// The log of `version` holding `entries` back to back, then `tail` zeros. The images of
// entry i are filled with byte i + 1 and its state carries generation i + 1, so that what
// replay applies names the entries it came from.
Bytes forge_log(std::uint32_t version, const std::vector<Forged>& entries, std::size_t tail) {
  Bytes log(RedoLog::kHeaderSize, 0);
  std::memcpy(log.data(), "KITHLYJN", 8);
  base::put_u32(log.data() + 8, version);
  base::put_u64(log.data() + 16, kIdentity);
  base::put_u32(log.data() + 60, base::crc32c(log.data(), 60));
  const std::size_t head = version == 2 ? 64 : 56;
  std::uint64_t seq = 1000;
  std::uint32_t link = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Forged& f = entries[i];
    seq += f.seq_step;
    Bytes e(head, 0);
    for (const Image& image : f.images) {
      const std::size_t at = e.size();
      e.resize(at + 8 + (image.store == 0 ? kDataSlot : kMemoSlot),
               static_cast<std::uint8_t>(i + 1));
      e[at] = image.store;
      e[at + 1] = e[at + 2] = e[at + 3] = 0;
      base::put_u32(e.data() + at + 4, image.slot);
    }
    e.resize(e.size() + f.extra + 4, 0);
    base::put_u32(e.data(), 0x52544E45);
    base::put_u32(e.data() + 4, static_cast<std::uint32_t>(e.size()));
    base::put_u64(e.data() + 8, seq);
    base::put_u32(e.data() + 16, f.commit ? 1 : 0);
    base::put_u32(e.data() + 20, static_cast<std::uint32_t>(f.images.size() + f.count_off));
    base::put_u64(e.data() + 24, i + 1);
    for (std::size_t at : {32, 44}) base::put_u32(e.data() + at, kReach);
    if (version == 2) {
      base::put_u32(e.data() + 56, f.round);
      base::put_u32(e.data() + 60, f.unlinked ? 0xBADC0DE : link);
    }
    link = base::crc32c(e.data(), e.size() - 4);
    base::put_u32(e.data() + e.size() - 4, link);
    if (f.torn) e[24] ^= 0x10;
    log.insert(log.end(), e.begin(), e.end());
  }
  log.resize(log.size() + tail, 0);
  return log;
}

// What replay made of a log: the entries whose images it applied (by number, from 1, once
// per image), the entry whose header values it took (0: none), or the log found damaged.
struct Replay {
  std::vector<int> applied;
  std::uint64_t state_of = 0;
  bool damaged = false;
  bool operator==(const Replay&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Replay& r) {
  if (r.damaged) return out << "damaged";
  out << "applied";
  for (int n : r.applied) out << ' ' << n;
  return out << ", state of " << r.state_of;
}

Replay replay(const Bytes& log, std::uint32_t memo_slot = kMemoSlot) {
  MemoryFileSystem fs;
  fs.set_contents("NAMES.JNL", log);
  std::unique_ptr<platform::File> file;
  EXPECT_EQ(fs.open("NAMES.JNL", platform::OpenMode::read_write, file), platform::FileStatus::ok);
  RedoLog redo;
  Status status = redo.attach(file.get(), kIdentity, kRound);
  EXPECT_TRUE(status.ok()) << status.detail;
  Replay out;
  LogState state;
  bool found = false;
  LogReach reach;
  reach.slots[0] = reach.slots[1] = kReach;
  status = redo.recover(
      kDataSlot, memo_slot, reach,
      [&](const LogImage& image) {
        out.applied.push_back(image.bytes[0]);
        return Status{};
      },
      state, found);
  if (status.code == error::kLogDamaged) return {{}, 0, true};
  EXPECT_TRUE(status.ok()) << status.detail;
  if (found) out.state_of = state.generation;
  return out;
}

const Replay kDamaged{{}, 0, true};

TEST(RedoLogChain, ForgedLogsReplayAsTheRulesSay) {
  const Forged save;
  Forged pending;
  pending.commit = false;
  auto with = [](Forged f, const std::function<void(Forged&)>& change) {
    change(f);
    return f;
  };
  const Forged torn = with(save, [](Forged& f) { f.torn = true; });
  struct Case {
    const char* name;
    std::uint32_t version;
    std::vector<Forged> entries;
    Replay expected;
  };
  const Case cases[] = {
      {"no entry", 2, {}, {}},
      {"one save", 2, {save}, {{1}, 1}},
      {"entries up to the last commit", 2, {pending, save, pending}, {{1, 2}, 2}},
      {"no commit at all", 2, {pending, pending}, {}},
      {"images of both files",
       2,
       {with(save,
             [](Forged& f) {
               f.images = {{1, 4}, {0, 2}, {0, 3}};
             })},
       {{1, 1, 1}, 1}},
      {"a commit of header values alone",
       2,
       {save, with(save, [](Forged& f) { f.images = {}; })},
       {{1}, 2}},

      {"sequence numbers rising by more than one",
       2,
       {save, with(save, [](Forged& f) { f.seq_step = 40; })},
       {{1, 2}, 2}},
      {"a sequence number repeated",
       2,
       {save, with(save, [](Forged& f) { f.seq_step = 0; })},
       {{1}, 1}},
      {"a sequence number falling",
       2,
       {save, with(save, [](Forged& f) { f.seq_step = -5; })},
       {{1}, 1}},

      {"the first entry linked to one before it",
       2,
       {with(save, [](Forged& f) { f.unlinked = true; }), save},
       {}},
      {"a later entry linked to another",
       2,
       {save, with(save, [](Forged& f) { f.unlinked = true; }), save},
       {{1}, 1}},
      {"the first entry of an earlier round",
       2,
       {with(save, [](Forged& f) { f.round = kRound - 1; }), save},
       {}},
      {"an earlier round after this one's",
       2,
       {save, with(save, [](Forged& f) { f.round = kRound - 1; })},
       {{1}, 1}},

      {"images past the count",
       2,
       {save, with(save, [](Forged& f) { f.count_off = -1; })},
       {{1}, 1}},
      {"a count past the images",
       2,
       {save, with(save, [](Forged& f) { f.count_off = 1; })},
       {{1}, 1}},
      {"bytes after the images", 2, {save, with(save, [](Forged& f) { f.extra = 3; })}, {{1}, 1}},
      {"an image of slot 0",
       2,
       {save, with(save,
                   [](Forged& f) {
                     f.images = {{0, 0}};
                   })},
       {{1}, 1}},
      {"an image of no file",
       2,
       {save, with(save,
                   [](Forged& f) {
                     f.images = {{2, 1}};
                   })},
       {{1}, 1}},

      {"a torn last entry", 2, {save, torn}, {{1}, 1}},
      {"a torn entry with only pending ones after it", 2, {save, torn, pending}, {{1}, 1}},
      {"a torn entry, then a commit linked to it", 2, {save, torn, save}, kDamaged},
      {"a torn first entry, then pending entries up to a commit",
       2,
       {torn, pending, pending, save},
       kDamaged},
      {"a torn entry, then a commit of a sequence not following",
       2,
       {save, torn, with(save, [](Forged& f) { f.seq_step = 2; })},
       {{1}, 1}},
      {"a torn entry, then a commit linked to another",
       2,
       {save, torn, with(save, [](Forged& f) { f.unlinked = true; })},
       {{1}, 1}},
      {"a torn entry, then a commit of an earlier round",
       2,
       {save, torn, with(save, [](Forged& f) { f.round = kRound - 1; })},
       {{1}, 1}},
      {"a torn entry of an earlier round, then a commit",
       2,
       {save, with(torn, [](Forged& f) { f.round = kRound - 1; }), save},
       {{1}, 1}},
      {"a count past the images, then a commit linked to it",
       2,
       {save, with(save, [](Forged& f) { f.count_off = 1; }), save},
       kDamaged},

      {"appended: entries numbered one after another", 1, {pending, save, save}, {{1, 2, 3}, 3}},
      {"appended: a number skipped",
       1,
       {save, with(save, [](Forged& f) { f.seq_step = 2; })},
       {{1}, 1}},
      {"appended: a torn entry, then the next number committed", 1, {save, torn, save}, kDamaged},
      {"appended: a torn entry, then a number skipped",
       1,
       {save, torn, with(save, [](Forged& f) { f.seq_step = 2; })},
       {{1}, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(replay(forge_log(c.version, c.entries, 512)), c.expected);
  }
}

// An entry ends the chain where the file does: cut anywhere inside the second entry, the
// first is replayed alone; an image of memo is no image where the file has no memo file.
TEST(RedoLogChain, AnEntryCutShortOrOfAMissingFileIsNotWhole) {
  const Forged save;
  const Bytes two = forge_log(2, {save, save}, 0);
  const std::size_t second = RedoLog::kHeaderSize + base::get_u32(two.data() + 64 + 4);
  for (std::size_t cut = second; cut < two.size(); cut += 7) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    EXPECT_EQ(replay(Bytes(two.begin(), two.begin() + cut)), (Replay{{1}, 1}));
  }
  Forged memo;
  memo.images = {{1, 1}};
  EXPECT_EQ(replay(forge_log(2, {save, memo}, 0), 0), (Replay{{1}, 1}));
  EXPECT_EQ(replay(forge_log(2, {save, memo, save}, 0), 0), kDamaged);
}

}  // namespace
}  // namespace kithly::store
