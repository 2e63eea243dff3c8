#include "store/key_tree.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"
#include "base/crc32c.h"
#include "store/keyed_file.h"

namespace kithly::store {
namespace {

using platform::FileStatus;

constexpr char kMagic[8] = {'K', 'I', 'T', 'H', 'L', 'Y', 'K', 'Y'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderUsed = 64;  // bytes covered by the header checksum
constexpr std::uint8_t kLeaf = 1;
constexpr std::uint8_t kInner = 2;
constexpr std::size_t kNodeHead = 16;
constexpr std::uint32_t kMaxHeight = 32;

std::uint16_t count_of(const std::uint8_t* p) {
  return base::get_u16(p + 6);
}
void set_count(std::uint8_t* p, std::size_t n) {
  base::put_u16(p + 6, static_cast<std::uint16_t>(n));
}
std::uint32_t prev_of(const std::uint8_t* p) {
  return base::get_u32(p + 8);
}
std::uint32_t next_of(const std::uint8_t* p) {
  return base::get_u32(p + 12);
}
std::uint32_t child_of(const std::uint8_t* p, std::size_t i) {
  return base::get_u32(p + kNodeHead + 4 * i);
}
void set_child(std::uint8_t* p, std::size_t i, std::uint32_t c) {
  base::put_u32(p + kNodeHead + 4 * i, c);
}

std::size_t leaf_capacity(std::size_t entry_size) {
  return (kPageSize - kNodeHead) / entry_size;
}
std::size_t inner_capacity(std::size_t entry_size) {
  return (kPageSize - kNodeHead - 4) / (entry_size + 4);
}

struct Header {
  std::uint32_t root = 0;
  std::uint32_t height = 0;
  std::uint32_t page_count = 0;
  std::uint32_t entry_count = 0;
};

void encode_header(const KeyFileIdentity& id, std::uint64_t generation, const Header& h,
                   std::uint8_t* out) {
  std::memset(out, 0, kPageSize);
  std::memcpy(out, kMagic, 8);
  base::put_u32(out + 8, kVersion);
  base::put_u32(out + 12, kPageSize);
  base::put_u32(out + 16, id.key_number);
  base::put_u32(out + 20, id.entry_size);
  base::put_u32(out + 24, id.signature);
  base::put_u32(out + 28, h.root);
  base::put_u32(out + 32, h.height);
  base::put_u32(out + 36, h.page_count);
  base::put_u32(out + 40, h.entry_count);
  base::put_u64(out + 48, id.data_identity);
  base::put_u64(out + 56, generation);
  base::put_u32(out + kHeaderUsed, base::crc32c(out, kHeaderUsed));
}

Status stale(const std::string& why) {
  return Status::error(error::kRebuildKeys, why);
}

}  // namespace

Status KeyTree::open(platform::File* file, const KeyFileIdentity& id, std::uint64_t generation) {
  close();
  std::uint8_t header[kPageSize];
  std::size_t got = 0;
  FileStatus status = file->read(0, header, got);
  if (status != FileStatus::ok) return Status::error(code_for(status, error::kIoError), "key file");
  if (got < kHeaderUsed + 4 || std::memcmp(header, kMagic, 8) != 0) return stale("not a key file");
  if (base::get_u32(header + kHeaderUsed) != base::crc32c(header, kHeaderUsed))
    return stale("key file header is damaged");
  if (base::get_u32(header + 8) != kVersion || base::get_u32(header + 12) != kPageSize)
    return stale("key file of another format version");
  if (base::get_u32(header + 16) != id.key_number || base::get_u32(header + 20) != id.entry_size ||
      base::get_u32(header + 24) != id.signature)
    return stale("key file made for another key");
  if (base::get_u64(header + 48) != id.data_identity) return stale("key file of another data file");
  if (base::get_u64(header + 56) != generation) return stale("key file older than its data file");
  Header h{base::get_u32(header + 28), base::get_u32(header + 32), base::get_u32(header + 36),
           base::get_u32(header + 40)};
  std::uint64_t size = 0;
  status = file->size(size);
  if (status != FileStatus::ok) return Status::error(code_for(status, error::kIoError), "key file");
  if (h.page_count < 2 || h.root == 0 || h.root >= h.page_count || h.height == 0 ||
      h.height > kMaxHeight || size < static_cast<std::uint64_t>(h.page_count) * kPageSize)
    return stale("key file is truncated or its header is wrong");
  file_ = file;
  identity_ = id;
  entry_size_ = id.entry_size;
  leaf_capacity_ = leaf_capacity(entry_size_);
  inner_capacity_ = inner_capacity(entry_size_);
  root_ = h.root;
  height_ = h.height;
  entry_count_ = h.entry_count;
  header_generation_ = generation;
  changed_ = false;
  cache_.attach(file, h.page_count);
  scratch_.resize((inner_capacity_ + 2) * (entry_size_ + 4) + 2 * entry_size_);
  hint_leaf_ = 0;
  ++version_;
  return {};
}

void KeyTree::close() {
  cache_.detach();
  file_ = nullptr;
  hint_leaf_ = 0;
}

Status KeyTree::build(platform::File& file, const KeyFileIdentity& id, std::uint64_t generation,
                      const std::uint8_t* entries, std::size_t count) {
  const std::size_t e = id.entry_size;
  const std::size_t leaf_fill = std::max<std::size_t>(1, leaf_capacity(e) * 15 / 16);
  const std::size_t inner_fill = std::max<std::size_t>(2, (inner_capacity(e) + 1) * 15 / 16);
  constexpr std::size_t kChunk = 64;
  std::vector<std::uint8_t> chunk;
  chunk.reserve(kChunk * kPageSize);
  std::uint32_t next_page = 1;
  std::uint64_t chunk_start = kPageSize;
  FileStatus status = FileStatus::ok;
  auto emit = [&](std::uint8_t* page) {
    base::put_u32(page, base::crc32c(page + 4, kPageSize - 4));
    if (chunk.size() == kChunk * kPageSize) {
      if (status == FileStatus::ok) status = file.write(chunk_start, chunk);
      chunk_start += chunk.size();
      chunk.clear();
    }
    chunk.insert(chunk.end(), page, page + kPageSize);
    ++next_page;
  };

  std::uint8_t page[kPageSize];
  // Level items: a page and the index of the first entry below it.
  std::vector<std::pair<std::uint32_t, std::size_t>> level;
  std::size_t leaves = count == 0 ? 1 : (count + leaf_fill - 1) / leaf_fill;
  for (std::size_t l = 0; l < leaves; ++l) {
    std::size_t first = l * leaf_fill;
    std::size_t n = std::min(leaf_fill, count - std::min(count, first));
    std::memset(page, 0, kPageSize);
    page[4] = kLeaf;
    set_count(page, n);
    base::put_u32(page + 8, l == 0 ? 0 : next_page - 1);
    base::put_u32(page + 12, l + 1 == leaves ? 0 : next_page + 1);
    if (n > 0) std::memcpy(page + kNodeHead, entries + first * e, n * e);
    level.emplace_back(next_page, first);
    emit(page);
  }
  std::uint32_t height = 1;
  while (level.size() > 1) {
    std::vector<std::pair<std::uint32_t, std::size_t>> upper;
    std::size_t nodes = (level.size() + inner_fill - 1) / inner_fill;
    std::size_t base = level.size() / nodes;
    std::size_t extra = level.size() % nodes;
    std::size_t at = 0;
    const std::size_t cap = inner_capacity(e);
    for (std::size_t k = 0; k < nodes; ++k) {
      std::size_t children = base + (k < extra ? 1 : 0);
      std::memset(page, 0, kPageSize);
      page[4] = kInner;
      set_count(page, children - 1);
      for (std::size_t c = 0; c < children; ++c) {
        set_child(page, c, level[at + c].first);
        if (c > 0)
          std::memcpy(page + kNodeHead + 4 * (cap + 1) + (c - 1) * e,
                      entries + level[at + c].second * e, e);
      }
      upper.emplace_back(next_page, level[at].second);
      emit(page);
      at += children;
    }
    level = std::move(upper);
    ++height;
  }
  if (status == FileStatus::ok && !chunk.empty()) status = file.write(chunk_start, chunk);
  Header h{level.front().first, height, next_page, static_cast<std::uint32_t>(count)};
  encode_header(id, generation, h, page);
  if (status == FileStatus::ok) status = file.write(0, {page, kPageSize});
  if (status == FileStatus::ok)
    status = file.truncate(static_cast<std::uint64_t>(next_page) * kPageSize);
  if (status == FileStatus::ok) status = file.sync();
  if (status != FileStatus::ok) return Status::error(code_for(status, error::kIoError), "key file");
  return {};
}

std::uint8_t* KeyTree::leaf_entry(std::uint8_t* page, std::size_t i) const {
  return page + kNodeHead + i * entry_size_;
}
const std::uint8_t* KeyTree::leaf_entry(const std::uint8_t* page, std::size_t i) const {
  return page + kNodeHead + i * entry_size_;
}
std::uint8_t* KeyTree::separator(std::uint8_t* page, std::size_t i) const {
  return page + kNodeHead + 4 * (inner_capacity_ + 1) + i * entry_size_;
}
const std::uint8_t* KeyTree::separator(const std::uint8_t* page, std::size_t i) const {
  return page + kNodeHead + 4 * (inner_capacity_ + 1) + i * entry_size_;
}

std::size_t KeyTree::lower_bound(const std::uint8_t* page, const std::uint8_t* probe) const {
  std::size_t lo = 0;
  std::size_t hi = count_of(page);
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (std::memcmp(leaf_entry(page, mid), probe, entry_size_) < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

std::size_t KeyTree::child_index(const std::uint8_t* page, const std::uint8_t* probe) const {
  std::size_t lo = 0;
  std::size_t hi = count_of(page);
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (std::memcmp(separator(page, mid), probe, entry_size_) <= 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

Status KeyTree::find_leaf(const std::uint8_t* probe, std::uint32_t& leaf,
                          std::vector<std::pair<std::uint32_t, std::size_t>>* path) {
  std::uint32_t page = root_;
  for (std::uint32_t level = height_; level > 1; --level) {
    std::uint8_t* p = nullptr;
    Status status = cache_.fetch(page, p);
    if (!status.ok()) return status;
    if (p[4] != kInner || count_of(p) == 0 || count_of(p) > inner_capacity_) {
      cache_.unpin(page);
      return stale("key page " + std::to_string(page) + " is not an inner page");
    }
    std::size_t ci = child_index(p, probe);
    std::uint32_t child = child_of(p, ci);
    cache_.unpin(page);
    if (path != nullptr) path->emplace_back(page, ci);
    page = child;
  }
  leaf = page;
  return {};
}

namespace {
// Fetches a leaf and checks that it is one.
Status fetch_leaf(PageCache& cache, std::uint32_t page, std::size_t capacity, std::uint8_t*& p) {
  Status status = cache.fetch(page, p);
  if (!status.ok()) return status;
  if (p[4] != kLeaf || count_of(p) > capacity) {
    cache.unpin(page);
    return stale("key page " + std::to_string(page) + " is not a leaf");
  }
  return {};
}
}  // namespace

void KeyTree::remember(std::uint32_t leaf, std::size_t index) {
  hint_leaf_ = leaf;
  hint_index_ = index;
  hint_version_ = version_;
}

Status KeyTree::first_from(std::uint32_t leaf, std::size_t index, std::uint8_t* out, bool& found) {
  found = false;
  for (std::uint32_t steps = 0; steps < cache_.page_count(); ++steps) {
    std::uint8_t* p = nullptr;
    Status status = fetch_leaf(cache_, leaf, leaf_capacity_, p);
    if (!status.ok()) return status;
    if (index < count_of(p)) {
      std::memcpy(out, leaf_entry(p, index), entry_size_);
      cache_.unpin(leaf);
      remember(leaf, index);
      found = true;
      return {};
    }
    std::uint32_t next = next_of(p);
    cache_.unpin(leaf);
    if (next == 0) return {};
    leaf = next;
    index = 0;
  }
  return stale("key pages are linked in a loop");
}

Status KeyTree::last_before(std::uint32_t leaf, std::size_t index, std::uint8_t* out, bool& found) {
  found = false;
  for (std::uint32_t steps = 0; steps < cache_.page_count(); ++steps) {
    std::uint8_t* p = nullptr;
    Status status = fetch_leaf(cache_, leaf, leaf_capacity_, p);
    if (!status.ok()) return status;
    if (index > count_of(p)) index = count_of(p);
    if (index > 0) {
      std::memcpy(out, leaf_entry(p, index - 1), entry_size_);
      cache_.unpin(leaf);
      remember(leaf, index - 1);
      found = true;
      return {};
    }
    std::uint32_t prev = prev_of(p);
    cache_.unpin(leaf);
    if (prev == 0) return {};
    leaf = prev;
    index = SIZE_MAX;
  }
  return stale("key pages are linked in a loop");
}

Status KeyTree::locate(const std::uint8_t* probe, std::uint32_t& leaf, std::size_t& index,
                       bool& exact) {
  if (hint_leaf_ != 0 && hint_version_ == version_) {
    std::uint8_t* p = nullptr;
    Status status = fetch_leaf(cache_, hint_leaf_, leaf_capacity_, p);
    if (!status.ok()) return status;
    bool same = hint_index_ < count_of(p) &&
                std::memcmp(leaf_entry(p, hint_index_), probe, entry_size_) == 0;
    cache_.unpin(hint_leaf_);
    if (same) {
      leaf = hint_leaf_;
      index = hint_index_;
      exact = true;
      return {};
    }
  }
  Status status = find_leaf(probe, leaf, nullptr);
  if (!status.ok()) return status;
  std::uint8_t* p = nullptr;
  status = fetch_leaf(cache_, leaf, leaf_capacity_, p);
  if (!status.ok()) return status;
  index = lower_bound(p, probe);
  exact = index < count_of(p) && std::memcmp(leaf_entry(p, index), probe, entry_size_) == 0;
  cache_.unpin(leaf);
  return {};
}

Status KeyTree::seek_next(const std::uint8_t* probe, bool strict, std::uint8_t* out, bool& found) {
  std::uint32_t leaf = 0;
  std::size_t index = 0;
  bool exact = false;
  Status status = locate(probe, leaf, index, exact);
  if (!status.ok()) return status;
  return first_from(leaf, index + (strict && exact ? 1 : 0), out, found);
}

Status KeyTree::seek_prev(const std::uint8_t* probe, bool strict, std::uint8_t* out, bool& found) {
  std::uint32_t leaf = 0;
  std::size_t index = 0;
  bool exact = false;
  Status status = locate(probe, leaf, index, exact);
  if (!status.ok()) return status;
  return last_before(leaf, index + (!strict && exact ? 1 : 0), out, found);
}

Status KeyTree::insert(const std::uint8_t* entry) {
  path_.clear();
  std::uint32_t leaf = 0;
  Status status = find_leaf(entry, leaf, &path_);
  if (!status.ok()) return status;
  std::uint8_t* p = nullptr;
  status = fetch_leaf(cache_, leaf, leaf_capacity_, p);
  if (!status.ok()) return status;
  std::size_t count = count_of(p);
  std::size_t i = lower_bound(p, entry);
  if (i < count && std::memcmp(leaf_entry(p, i), entry, entry_size_) == 0) {
    cache_.unpin(leaf);
    return {};
  }
  ++version_;
  changed_ = true;
  ++entry_count_;
  if (count < leaf_capacity_) {
    std::memmove(leaf_entry(p, i + 1), leaf_entry(p, i), (count - i) * entry_size_);
    std::memcpy(leaf_entry(p, i), entry, entry_size_);
    set_count(p, count + 1);
    cache_.mark_dirty(leaf);
    cache_.unpin(leaf);
    return {};
  }
  // Split the full leaf; an entry added at the very end starts a new page of its own, so
  // that entries arriving in order leave full pages behind.
  std::uint32_t right = 0;
  std::uint8_t* r = nullptr;
  status = cache_.allocate(right, r);
  if (!status.ok()) {
    cache_.unpin(leaf);
    return status;
  }
  r[4] = kLeaf;
  if (i == count && next_of(p) == 0) {
    std::memcpy(leaf_entry(r, 0), entry, entry_size_);
    set_count(r, 1);
  } else {
    std::size_t mid = count / 2;
    std::memcpy(leaf_entry(r, 0), leaf_entry(p, mid), (count - mid) * entry_size_);
    set_count(r, count - mid);
    set_count(p, mid);
    std::uint8_t* target = i < mid ? p : r;
    std::size_t at = i < mid ? i : i - mid;
    std::size_t n = count_of(target);
    std::memmove(leaf_entry(target, at + 1), leaf_entry(target, at), (n - at) * entry_size_);
    std::memcpy(leaf_entry(target, at), entry, entry_size_);
    set_count(target, n + 1);
  }
  std::uint32_t next = next_of(p);
  base::put_u32(r + 8, leaf);
  base::put_u32(r + 12, next);
  base::put_u32(p + 12, right);
  std::uint8_t* separator_copy = scratch_.data() + scratch_.size() - entry_size_;
  std::memcpy(separator_copy, leaf_entry(r, 0), entry_size_);
  cache_.mark_dirty(leaf);
  cache_.unpin(leaf);
  cache_.unpin(right);
  if (next != 0) {
    std::uint8_t* n = nullptr;
    status = fetch_leaf(cache_, next, leaf_capacity_, n);
    if (!status.ok()) return status;
    base::put_u32(n + 8, right);
    cache_.mark_dirty(next);
    cache_.unpin(next);
  }
  return insert_into_parent(path_, separator_copy, right);
}

Status KeyTree::insert_into_parent(std::vector<std::pair<std::uint32_t, std::size_t>>& path,
                                   const std::uint8_t* separator_in, std::uint32_t right) {
  const std::size_t e = entry_size_;
  const std::size_t cap = inner_capacity_;
  // Scratch: separators (cap + 1), children (cap + 2), the promoted separator, and the
  // incoming separator at the very end.
  std::uint8_t* seps = scratch_.data();
  std::uint8_t* children = seps + (cap + 1) * e;
  std::uint8_t* promoted = children + (cap + 2) * 4;
  std::uint8_t* incoming = scratch_.data() + scratch_.size() - e;
  if (separator_in != incoming) std::memcpy(incoming, separator_in, e);
  while (true) {
    if (path.empty()) {
      std::uint32_t page = 0;
      std::uint8_t* p = nullptr;
      Status status = cache_.allocate(page, p);
      if (!status.ok()) return status;
      p[4] = kInner;
      set_count(p, 1);
      set_child(p, 0, root_);
      set_child(p, 1, right);
      std::memcpy(separator(p, 0), incoming, e);
      cache_.unpin(page);
      root_ = page;
      ++height_;
      return {};
    }
    auto [page, ci] = path.back();
    path.pop_back();
    std::uint8_t* p = nullptr;
    Status status = cache_.fetch(page, p);
    if (!status.ok()) return status;
    std::size_t count = count_of(p);
    if (count < cap) {
      std::memmove(separator(p, ci + 1), separator(p, ci), (count - ci) * e);
      std::memcpy(separator(p, ci), incoming, e);
      std::memmove(p + kNodeHead + 4 * (ci + 2), p + kNodeHead + 4 * (ci + 1), (count - ci) * 4);
      set_child(p, ci + 1, right);
      set_count(p, count + 1);
      cache_.mark_dirty(page);
      cache_.unpin(page);
      return {};
    }
    // Split: gather count + 1 separators and count + 2 children, keep the lower half,
    // move the upper half to a new page and pass the middle separator up.
    std::memcpy(seps, separator(p, 0), ci * e);
    std::memcpy(seps + ci * e, incoming, e);
    std::memcpy(seps + (ci + 1) * e, separator(p, ci), (count - ci) * e);
    std::memcpy(children, p + kNodeHead, (ci + 1) * 4);
    base::put_u32(children + (ci + 1) * 4, right);
    std::memcpy(children + (ci + 2) * 4, p + kNodeHead + 4 * (ci + 1), (count - ci) * 4);
    std::size_t total = count + 1;
    std::size_t m = total / 2;
    std::uint32_t sibling = 0;
    std::uint8_t* q = nullptr;
    status = cache_.allocate(sibling, q);
    if (!status.ok()) {
      cache_.unpin(page);
      return status;
    }
    q[4] = kInner;
    std::memcpy(separator(p, 0), seps, m * e);
    std::memcpy(p + kNodeHead, children, (m + 1) * 4);
    set_count(p, m);
    std::memcpy(separator(q, 0), seps + (m + 1) * e, (total - m - 1) * e);
    std::memcpy(q + kNodeHead, children + (m + 1) * 4, (total - m) * 4);
    set_count(q, total - m - 1);
    std::memcpy(promoted, seps + m * e, e);
    std::memcpy(incoming, promoted, e);
    cache_.mark_dirty(page);
    cache_.unpin(page);
    cache_.unpin(sibling);
    right = sibling;
  }
}

Status KeyTree::erase(const std::uint8_t* entry) {
  std::uint32_t leaf = 0;
  Status status = find_leaf(entry, leaf, nullptr);
  if (!status.ok()) return status;
  std::uint8_t* p = nullptr;
  status = fetch_leaf(cache_, leaf, leaf_capacity_, p);
  if (!status.ok()) return status;
  std::size_t count = count_of(p);
  std::size_t i = lower_bound(p, entry);
  if (i >= count || std::memcmp(leaf_entry(p, i), entry, entry_size_) != 0) {
    cache_.unpin(leaf);
    return stale("key entry of a record is missing");
  }
  std::memmove(leaf_entry(p, i), leaf_entry(p, i + 1), (count - i - 1) * entry_size_);
  set_count(p, count - 1);
  cache_.mark_dirty(leaf);
  cache_.unpin(leaf);
  ++version_;
  changed_ = true;
  --entry_count_;
  return {};
}

Status KeyTree::flush(std::uint64_t generation) {
  if (!changed_ && generation == header_generation_) return {};
  Status status = cache_.flush();
  if (!status.ok()) return status;
  FileStatus fs = file_->sync();
  if (fs == FileStatus::ok) {
    std::uint8_t header[kPageSize];
    encode_header(identity_, generation, {root_, height_, cache_.page_count(), entry_count_},
                  header);
    fs = file_->write(0, {header, kPageSize});
    if (fs == FileStatus::ok) fs = file_->sync();
  }
  if (fs != FileStatus::ok) return Status::error(code_for(fs, error::kIoError), "key file");
  changed_ = false;
  header_generation_ = generation;
  return {};
}

void KeyTree::verify_node(std::uint32_t page, std::uint32_t level, const std::uint8_t* low,
                          const std::uint8_t* high, std::vector<LeafLinks>& leaves,
                          std::vector<std::string>& problems, std::vector<std::uint8_t>& entries,
                          std::vector<std::uint8_t>& visited) {
  if (problems.size() > 20) return;
  if (page == 0 || page >= cache_.page_count()) {
    problems.push_back("key page number " + std::to_string(page) + " out of range");
    return;
  }
  if (visited[page]) {
    problems.push_back("key page " + std::to_string(page) + " is reached twice");
    return;
  }
  visited[page] = 1;
  std::uint8_t* p = nullptr;
  Status status = cache_.fetch(page, p);
  if (!status.ok()) {
    problems.push_back(status.detail.empty() ? error_text_of(status.code) : status.detail);
    return;
  }
  std::size_t count = count_of(p);
  auto in_bounds = [&](const std::uint8_t* x) {
    return (low == nullptr || std::memcmp(x, low, entry_size_) >= 0) &&
           (high == nullptr || std::memcmp(x, high, entry_size_) < 0);
  };
  if (level == 1) {
    if (p[4] != kLeaf || count > leaf_capacity_) {
      problems.push_back("key page " + std::to_string(page) + " should be a leaf");
    } else {
      for (std::size_t i = 0; i < count; ++i) {
        if (!in_bounds(leaf_entry(p, i))) {
          problems.push_back("key page " + std::to_string(page) + " holds an entry out of place");
          break;
        }
      }
      entries.insert(entries.end(), leaf_entry(p, 0), leaf_entry(p, count));
      leaves.push_back({page, prev_of(p), next_of(p)});
    }
  } else if (p[4] != kInner || count == 0 || count > inner_capacity_) {
    problems.push_back("key page " + std::to_string(page) + " should be an inner page");
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      if (!in_bounds(separator(p, i)) ||
          (i > 0 && std::memcmp(separator(p, i - 1), separator(p, i), entry_size_) >= 0)) {
        problems.push_back("key page " + std::to_string(page) + " has separators out of order");
        cache_.unpin(page);
        return;
      }
    }
    for (std::size_t i = 0; i <= count; ++i) {
      verify_node(child_of(p, i), level - 1, i == 0 ? low : separator(p, i - 1),
                  i == count ? high : separator(p, i), leaves, problems, entries, visited);
    }
  }
  cache_.unpin(page);
}

void KeyTree::verify(std::vector<std::string>& problems, std::vector<std::uint8_t>& entries) {
  std::vector<LeafLinks> leaves;
  std::vector<std::uint8_t> visited(cache_.page_count(), 0);
  verify_node(root_, height_, nullptr, nullptr, leaves, problems, entries, visited);
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    std::uint32_t prev = i == 0 ? 0 : leaves[i - 1].page;
    std::uint32_t next = i + 1 == leaves.size() ? 0 : leaves[i + 1].page;
    if (leaves[i].prev != prev || leaves[i].next != next) {
      problems.push_back("key leaf pages are not linked in order");
      break;
    }
  }
  for (std::size_t i = entry_size_; i < entries.size(); i += entry_size_) {
    if (std::memcmp(entries.data() + i - entry_size_, entries.data() + i, entry_size_) >= 0) {
      problems.push_back("key entries are out of order");
      break;
    }
  }
  if (entries.size() / entry_size_ != entry_count_)
    problems.push_back("key file header counts " + std::to_string(entry_count_) +
                       " entries, the pages hold " + std::to_string(entries.size() / entry_size_));
}

}  // namespace kithly::store
