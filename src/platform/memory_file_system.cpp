#include "platform/memory_file_system.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <utility>

namespace kithly::platform {

namespace {

// The locks of one kind that the open files hold on a file.
struct LockCount {
  int shared = 0;
  bool exclusive = false;
};

// The lock of one kind that an open file holds.
struct Holding {
  LockKind kind = LockKind::shared;
  bool holding = false;
};

}  // namespace

// What a file holds, and what of it a sync made durable. The pages changed since the last
// sync are listed, so that a sync copies those alone: outside them the two are the same,
// past the end of either included.
struct MemoryFileSystem::Node {
  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> durable;
  std::vector<std::uint64_t> changed_pages;
  std::vector<bool> page_changed;
  // Pages a failed sync counted as written though they never reached the disk: a power cut
  // takes them back to what was synced.
  std::vector<std::uint64_t> lost_pages;
  LockCount locks;
  // Counted apart from locks: an exclusive lock of one kind does not hinder the other.
  LockCount record_locks;

  static constexpr std::uint64_t kPage = 4096;

  void mark_changed(std::uint64_t from, std::uint64_t to) {
    // Also keeps to - 1 from wrapping below zero when both are 0.
    if (from >= to) return;
    // `to` lies just past the range: 0 to 4096 marks page 0 alone, 0 to 4097 marks pages 0 and 1.
    const std::uint64_t last = (to - 1) / kPage;
    if (page_changed.size() <= last) page_changed.resize(last + 1);
    for (std::uint64_t page = from / kPage; page <= last; ++page) {
      if (page_changed[page]) continue;
      page_changed[page] = true;
      changed_pages.push_back(page);
    }
  }

  void make_durable() { copy_changed(data, durable); }

  void lose_changed() {
    for (std::uint64_t page : changed_pages) {
      page_changed[page] = false;
      lost_pages.push_back(page);
    }
    changed_pages.clear();
  }

  // Both hold the same bytes again, as after a power cut: what was synced, or with
  // `keep_unsynced` everything written.
  void settle(bool keep_unsynced) {
    for (std::uint64_t page : lost_pages) mark_changed(page * kPage, (page + 1) * kPage);
    lost_pages.clear();
    if (keep_unsynced)
      copy_changed(data, durable);
    else
      copy_changed(durable, data);
  }

  // Both hold what was synced and, of the pages changed since, those `keep` picks; the file
  // is as long as what was synced or as the furthest page kept, whichever is longer.
  void settle_some(const std::function<bool(std::size_t order, std::size_t count)>& keep) {
    std::vector<std::uint8_t> after = durable;
    std::vector<std::uint64_t> kept;
    for (std::size_t i = 0; i < changed_pages.size(); ++i) {
      const std::uint64_t page = changed_pages[i];
      page_changed[page] = false;
      if (!keep(i, changed_pages.size())) continue;
      kept.push_back(page);
      const std::uint64_t end = std::min<std::uint64_t>(data.size(), (page + 1) * kPage);
      if (end > after.size()) after.resize(end);
    }
    for (std::uint64_t page : kept) {
      const std::uint64_t start = page * kPage;
      const std::uint64_t end = std::min<std::uint64_t>({data.size(), after.size(), start + kPage});
      if (start < end) std::memcpy(after.data() + start, data.data() + start, end - start);
    }
    changed_pages.clear();
    lost_pages.clear();
    durable = after;
    data = std::move(after);
  }

  // Bytes cut off count as changed as much as bytes added: a power cut brings them back.
  void resize(std::uint64_t size) {
    // Must come before data.resize, which loses the old size. Cutting 10000 bytes to 5000 marks
    // pages 1 and 2.
    mark_changed(std::min<std::uint64_t>(size, data.size()),
                 std::max<std::uint64_t>(size, data.size()));
    data.resize(size);
  }

 private:
  // Makes `to` as `from`: its size, and the changed pages, the only ones where they differ.
  void copy_changed(const std::vector<std::uint8_t>& from, std::vector<std::uint8_t>& to) {
    to.resize(from.size());
    for (std::uint64_t page : changed_pages) {
      page_changed[page] = false;
      const std::uint64_t start = page * kPage;
      // The page was cut off: the new size of `to` has dealt with it, and its flag is already
      // cleared.
      if (start >= from.size()) continue;
      // The last page may be partial: with 5000 bytes, page 1 copies 904.
      const std::uint64_t count = std::min<std::uint64_t>(kPage, from.size() - start);
      std::memcpy(to.data() + start, from.data() + start, count);
    }
    changed_pages.clear();
  }
};

struct MemoryFileSystem::State {
  std::map<std::string, std::shared_ptr<Node>> names;
  std::map<std::string, std::shared_ptr<Node>> durable_names;
  int mutations = 0;
  int fault_at = 0;
  Fault fault = Fault::io_error;
  std::function<void()> meanwhile;
  std::optional<Fault> met;  // the fault the last call met
  bool dead = false;
  std::uint64_t capacity = UINT64_MAX;
  std::uint64_t power_epoch = 0;
  std::uint64_t identities_given = 0;
  FolderOwnership folder;

  // The writes and cuts since their file's last sync, while remember_unsynced() is on.
  struct Pending {
    std::shared_ptr<Node> node;
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> bytes;
    std::uint64_t size = 0;
    bool cut = false;
  };
  bool remembering = false;
  std::vector<Pending> pending;

  void remember_write(const std::shared_ptr<Node>& node, std::uint64_t offset,
                      std::span<const std::uint8_t> bytes) {
    if (remembering) pending.push_back({node, offset, {bytes.begin(), bytes.end()}, 0, false});
  }
  void remember_cut(const std::shared_ptr<Node>& node, std::uint64_t size) {
    if (remembering) pending.push_back({node, 0, {}, size, true});
  }
  void forget(const Node* node) {
    std::erase_if(pending, [node](const Pending& p) { return p.node.get() == node; });
  }

  // Counts a mutating call; `torn` is set when the call must land only partly.
  FileStatus tick(bool& torn) {
    torn = false;
    met.reset();
    if (dead) return FileStatus::io_error;
    ++mutations;
    if (fault_at == 0 || mutations != fault_at) return FileStatus::ok;
    fault_at = 0;
    // `meanwhile` may inject the next fault.
    const Fault now = fault;
    met = now;
    if (meanwhile) std::exchange(meanwhile, {})();
    switch (now) {
      case Fault::io_error:
      case Fault::sync_lost:
      case Fault::sync_written:
        return FileStatus::io_error;
      case Fault::no_space:
        return FileStatus::no_space;
      case Fault::crash:
        dead = true;
        torn = true;
        return FileStatus::io_error;
    }
    return FileStatus::io_error;
  }
  FileStatus tick() {
    bool torn;
    return tick(torn);
  }

  // Adds up named files only, so a removed file that is still open takes no space.
  std::uint64_t used() const {
    std::uint64_t total = 0;
    for (const auto& [name, node] : names) total += node->data.size();
    return total;
  }
};

namespace {

using Node = MemoryFileSystem::Node;
using State = MemoryFileSystem::State;

class MemoryFile final : public File {
 public:
  // epoch_ reads the member state_, since the parameter has been moved from by then; state_ must
  // stay declared before it.
  MemoryFile(std::shared_ptr<State> state, std::shared_ptr<Node> node, bool writable)
      : state_(std::move(state)),
        node_(std::move(node)),
        writable_(writable),
        epoch_(state_->power_epoch) {}
  ~MemoryFile() override { unlock(); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  FileStatus read(std::uint64_t offset, std::span<std::uint8_t> out, std::size_t& got) override {
    got = 0;
    const auto& data = node_->data;
    // Reading at or past the end is not an error: it answers ok with got at 0.
    if (offset >= data.size()) return FileStatus::ok;
    got = std::min<std::size_t>(out.size(), data.size() - offset);
    std::memcpy(out.data(), data.data() + offset, got);
    return FileStatus::ok;
  }

  FileStatus write(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    if (!writable_) return FileStatus::permission_denied;
    if (stale()) return FileStatus::io_error;
    bool torn;
    FileStatus status = state_->tick(torn);
    if (status != FileStatus::ok && !torn) return status;
    std::size_t count = torn ? bytes.size() / 2 : bytes.size();
    auto& data = node_->data;
    std::uint64_t end = offset + count;
    if (end > data.size()) {
      if (state_->used() + (end - data.size()) > state_->capacity) return FileStatus::no_space;
      node_->resize(end);
    }
    state_->remember_write(node_, offset, bytes);
    if (count > 0) std::memcpy(data.data() + offset, bytes.data(), count);
    node_->mark_changed(offset, end);
    return status;
  }

  FileStatus sync() override {
    if (stale()) return FileStatus::io_error;
    FileStatus status = state_->tick();
    if (status == FileStatus::ok || state_->met == MemoryFileSystem::Fault::sync_written) {
      node_->make_durable();
      state_->forget(node_.get());
    } else if (state_->met == MemoryFileSystem::Fault::sync_lost) {
      node_->lose_changed();
      state_->forget(node_.get());
    }
    return status;
  }

  // Times are not kept here, so this keeps as much as sync() does.
  FileStatus sync_data() override { return sync(); }

  FileStatus size(std::uint64_t& out) override {
    out = node_->data.size();
    return FileStatus::ok;
  }

  FileStatus truncate(std::uint64_t size) override {
    if (!writable_) return FileStatus::permission_denied;
    if (stale()) return FileStatus::io_error;
    FileStatus status = state_->tick();
    if (status != FileStatus::ok) return status;
    if (size > node_->data.size() &&
        state_->used() + (size - node_->data.size()) > state_->capacity)
      return FileStatus::no_space;
    node_->resize(size);
    state_->remember_cut(node_, size);
    return FileStatus::ok;
  }

  FileStatus lock(LockKind kind) override { return take(node_->locks, lock_, kind); }
  FileStatus record_lock(LockKind kind) override {
    return take(node_->record_locks, record_lock_, kind);
  }
  FileStatus record_unlock() override {
    release(node_->record_locks, record_lock_);
    return FileStatus::ok;
  }

 private:
  // A file opened before a power cut belongs to a program that is gone.
  bool stale() const { return epoch_ != state_->power_epoch; }

  FileStatus take(LockCount& count, Holding& held, LockKind kind) {
    if (held.holding && held.kind == kind) return FileStatus::ok;
    // Giving up the held lock first keeps a file's own shared lock from blocking its exclusive
    // one. When the new kind is refused, the file holds neither.
    release(count, held);
    if (count.exclusive || (kind == LockKind::exclusive && count.shared > 0))
      return FileStatus::locked;
    if (kind == LockKind::exclusive)
      count.exclusive = true;
    else
      ++count.shared;
    held = {kind, true};
    return FileStatus::ok;
  }

  void release(LockCount& count, Holding& held) {
    // Locks taken before a power cut died with the program that held them.
    if (!held.holding || stale()) return;
    if (held.kind == LockKind::exclusive)
      count.exclusive = false;
    else
      --count.shared;
    held.holding = false;
  }

  void unlock() {
    release(node_->locks, lock_);
    release(node_->record_locks, record_lock_);
  }

  std::shared_ptr<State> state_;
  std::shared_ptr<Node> node_;
  bool writable_;
  std::uint64_t epoch_;
  Holding lock_;
  Holding record_lock_;
};

}  // namespace

MemoryFileSystem::MemoryFileSystem() : state_(std::make_shared<State>()) {}
MemoryFileSystem::~MemoryFileSystem() = default;

FileStatus MemoryFileSystem::open(const std::string& path, OpenMode mode,
                                  std::unique_ptr<File>& out) {
  auto& names = state_->names;
  auto it = names.find(path);
  if (mode == OpenMode::read_only || mode == OpenMode::read_only_unmapped ||
      mode == OpenMode::read_write) {
    if (it == names.end()) return FileStatus::not_found;
    out = std::make_unique<MemoryFile>(state_, it->second, mode == OpenMode::read_write);
    return FileStatus::ok;
  }
  if (mode == OpenMode::create_new && it != names.end()) return FileStatus::exists;
  FileStatus status = state_->tick();
  if (status != FileStatus::ok) return status;
  if (it == names.end()) {
    it = names.emplace(path, std::make_shared<Node>()).first;
  } else {
    it->second->resize(0);
    state_->remember_cut(it->second, 0);
  }
  out = std::make_unique<MemoryFile>(state_, it->second, true);
  return FileStatus::ok;
}

FileStatus MemoryFileSystem::rename(const std::string& from, const std::string& to) {
  auto& names = state_->names;
  auto it = names.find(from);
  if (it == names.end()) return FileStatus::not_found;
  FileStatus status = state_->tick();
  if (status != FileStatus::ok) return status;
  // Kept before the erase, which ends the iterator. A file that had the name `to` lives on in
  // durable_names, if it was there, and for those who have it open.
  std::shared_ptr<Node> node = it->second;
  names.erase(it);
  names[to] = std::move(node);
  return FileStatus::ok;
}

FileStatus MemoryFileSystem::remove(const std::string& path) {
  auto& names = state_->names;
  auto it = names.find(path);
  if (it == names.end()) return FileStatus::not_found;
  FileStatus status = state_->tick();
  if (status != FileStatus::ok) return status;
  names.erase(it);
  return FileStatus::ok;
}

bool MemoryFileSystem::exists(const std::string& path) {
  return state_->names.count(path) > 0;
}

FileStatus MemoryFileSystem::sync_directory(const std::string&) {
  FileStatus status = state_->tick();
  // The path does not matter: the whole name map becomes durable at once, but no contents do. A
  // new file never synced comes back empty after a power cut that drops unsynced bytes.
  if (status == FileStatus::ok) state_->durable_names = state_->names;
  return status;
}

FileStatus MemoryFileSystem::list_files(const std::string& directory,
                                        std::vector<std::string>& names) {
  const std::string prefix = join_path(directory, "");
  names.clear();
  for (const auto& [name, node] : state_->names)
    if (name.starts_with(prefix) && name.find('/', prefix.size()) == std::string::npos)
      names.push_back(name.substr(prefix.size()));
  return FileStatus::ok;
}

FileStatus MemoryFileSystem::make_directory(const std::string&) {
  return FileStatus::ok;
}

FolderOwnership MemoryFileSystem::folder_ownership(const std::string&) {
  return state_->folder;
}

void MemoryFileSystem::set_folder_ownership(const FolderOwnership& ownership) {
  state_->folder = ownership;
}

std::uint64_t MemoryFileSystem::new_identity() {
  return ++state_->identities_given;
}

void MemoryFileSystem::inject(int nth, Fault fault, std::function<void()> meanwhile) {
  // Counted from now: after 7 changes, nth 1 strikes the 8th, the very next one.
  state_->fault_at = state_->mutations + nth;
  state_->fault = fault;
  state_->meanwhile = std::move(meanwhile);
}

void MemoryFileSystem::clear_fault() {
  state_->fault_at = 0;
  state_->meanwhile = {};
}

int MemoryFileSystem::mutations() const {
  return state_->mutations;
}

void MemoryFileSystem::power_cut(bool keep_unsynced) {
  State& s = *state_;
  s.dead = false;
  s.fault_at = 0;
  ++s.power_epoch;
  s.pending.clear();
  if (!keep_unsynced) s.names = s.durable_names;
  for (auto* names : {&s.names, &s.durable_names}) {
    for (auto& [name, node] : *names) {
      node->settle(keep_unsynced);
      node->locks = {};
      node->record_locks = {};
    }
  }
  s.durable_names = s.names;
}

void MemoryFileSystem::power_cut_keeping_pages(
    const std::function<bool(const std::string& path, std::size_t order, std::size_t count)>&
        keep) {
  State& s = *state_;
  s.dead = false;
  s.fault_at = 0;
  ++s.power_epoch;
  s.names = s.durable_names;
  for (auto& [name, node] : s.names) {
    node->settle_some([&keep, &path = name](std::size_t order, std::size_t count) {
      return keep(path, order, count);
    });
    node->locks = {};
    node->record_locks = {};
  }
}

void MemoryFileSystem::remember_unsynced() {
  state_->remembering = true;
}

std::vector<MemoryFileSystem::Unsynced> MemoryFileSystem::unsynced() const {
  std::vector<Unsynced> out;
  for (const State::Pending& p : state_->pending) {
    Unsynced u{{}, p.offset, p.cut ? p.size : p.bytes.size(), p.cut};
    for (const auto& [name, node] : state_->names) {
      if (node == p.node) u.path = name;
    }
    out.push_back(u);
  }
  return out;
}

void MemoryFileSystem::power_cut_keeping(const std::vector<Kept>& kept) {
  std::vector<State::Pending> pending = std::exchange(state_->pending, {});
  power_cut(false);
  for (const Kept& k : kept) {
    const State::Pending& p = pending.at(k.write);
    Node& node = *p.node;
    if (p.cut) {
      if (k.bytes > 0) node.resize(p.size);
      continue;
    }
    const std::uint64_t count = std::min<std::uint64_t>(k.bytes, p.bytes.size());
    if (count == 0) continue;
    if (p.offset + count > node.data.size()) node.resize(p.offset + count);
    std::memcpy(node.data.data() + p.offset, p.bytes.data(), count);
    node.mark_changed(p.offset, p.offset + count);
  }
  for (const State::Pending& p : pending) p.node->make_durable();
}

void MemoryFileSystem::random_power_cut(std::uint64_t seed) {
  constexpr std::uint64_t kSector = 512;
  std::mt19937_64 draw(seed);
  std::vector<Kept> kept;
  const std::vector<State::Pending>& pending = state_->pending;
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (draw() % 2 == 0) continue;
    const State::Pending& p = pending[i];
    if (p.cut) {
      kept.push_back({i, 1});
      continue;
    }
    // A torn write ends where a sector of the file ends.
    const std::uint64_t end = p.offset + p.bytes.size();
    const std::uint64_t first = (p.offset / kSector + 1) * kSector;
    const std::uint64_t tears = first < end ? (end - 1 - first) / kSector + 1 : 0;
    const std::uint64_t pick = draw() % (tears + 1);
    kept.push_back({i, pick < tears ? first + pick * kSector - p.offset : p.bytes.size()});
  }
  for (std::size_t i = kept.size(); i > 1; --i) std::swap(kept[i - 1], kept[draw() % i]);
  power_cut_keeping(kept);
}

void MemoryFileSystem::set_capacity(std::uint64_t bytes) {
  state_->capacity = bytes;
}

std::optional<std::vector<std::uint8_t>> MemoryFileSystem::contents(const std::string& path) const {
  auto it = state_->names.find(path);
  if (it == state_->names.end()) return std::nullopt;
  return it->second->data;
}

void MemoryFileSystem::set_contents(const std::string& path, std::vector<std::uint8_t> bytes) {
  // A new Node, not a change to the old one: files open on the path keep the earlier contents.
  // Nothing is counted or checked against the capacity.
  auto node = std::make_shared<Node>();
  node->data = std::move(bytes);
  node->durable = node->data;
  state_->names[path] = node;
  state_->durable_names[path] = node;
}

std::vector<std::string> MemoryFileSystem::names() const {
  std::vector<std::string> out;
  for (const auto& [name, node] : state_->names) out.push_back(name);
  return out;
}

}  // namespace kithly::platform
