#include "store/key_tree.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"
#include "base/crc32c.h"
#include "store/key_tree_page.h"
#include "store/keyed_file.h"

// The key file on disk: its header, opening and checking it, writing a whole tree at once,
// and flushing the changed pages.
namespace kithly::store {
namespace {

using platform::FileStatus;

constexpr char kMagic[8] = {'K', 'I', 'T', 'H', 'L', 'Y', 'K', 'Y'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderUsed = 64;  // bytes covered by the header checksum
constexpr std::uint32_t kMaxHeight = 32;

struct Header {
  std::uint32_t root = 0;
  std::uint32_t height = 0;
  std::uint32_t page_count = 0;
  std::uint32_t entry_count = 0;
};

void encode_header(const KeyFileIdentity& id, std::uint64_t generation, const Header& h,
                   std::uint8_t* out) {
  // Clearing the page first gives the unused bytes 44 to 47, which the checksum covers, a fixed
  // value.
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
  if (base::get_u64(header + 56) != generation) return stale(kKeyFileOlder);
  Header h{base::get_u32(header + 28), base::get_u32(header + 32), base::get_u32(header + 36),
           base::get_u32(header + 40)};
  std::uint64_t size = 0;
  status = file->known_size(size);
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

// The entries must come sorted and unique, since the order is not checked here. The tree is built
// from the bottom up: first all leaves, then one level of inner pages after another until a level
// has a single page, the root.
Status KeyTree::build(platform::File& file, const KeyFileIdentity& id, std::uint64_t generation,
                      const EntrySource& next) {
  const std::size_t e = id.entry_size;
  // Pages are filled to 15/16, which leaves room for later inserts. With 24-byte entries a leaf
  // can hold 170 and gets 159, and an inner page can have 146 children and gets at most 136. The
  // lower bounds matter: a leaf fill of 0 would never use up the entries, and one child per inner
  // page would never shrink a level.
  const std::size_t leaf_fill = std::max<std::size_t>(1, leaf_capacity(e) * 15 / 16);
  const std::size_t inner_fill = std::max<std::size_t>(2, (inner_capacity(e) + 1) * 15 / 16);
  constexpr std::size_t kChunk = 64;
  std::vector<std::uint8_t> chunk;
  chunk.reserve(kChunk * kPageSize);
  std::uint32_t next_page = 1;
  std::uint64_t chunk_start = kPageSize;
  FileStatus status = FileStatus::ok;
  // Seals a page with a checksum over all but its own four bytes and queues it as page next_page,
  // so callers must note that number before the call. A full chunk is written only when another
  // page arrives, which leaves the last one for the write after the loops. After a failed write
  // the later ones are skipped and the error is returned at the end.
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
  // A level: its pages, and the first entry below each.
  std::vector<std::uint32_t> pages;
  std::vector<std::uint8_t> firsts;
  std::size_t count = 0;
  const std::uint8_t* entry = nullptr;
  Status source = next(entry);
  // Leaves are filled in turn; one is known to be the last when no entry follows it.
  do {
    std::memset(page, 0, kPageSize);
    page[4] = kLeaf;
    std::size_t n = 0;
    for (; source.ok() && entry != nullptr && n < leaf_fill; ++n) {
      // The entry is copied before the next one is requested, because it stays valid only until
      // that call.
      std::memcpy(page + kNodeHead + n * e, entry, e);
      source = next(entry);
    }
    if (!source.ok()) return source;
    set_count(page, n);
    count += n;
    // Leaves are emitted one after another from page 1, so the neighbours are simply the page
    // numbers on either side. Of three leaves, page 2 links to 1 and 3, and page 3 has 0 as its
    // next. An empty source still gives one empty leaf, which becomes the root.
    base::put_u32(page + 8, pages.empty() ? 0 : next_page - 1);
    base::put_u32(page + 12, entry == nullptr ? 0 : next_page + 1);
    pages.push_back(next_page);
    firsts.insert(firsts.end(), page + kNodeHead, page + kNodeHead + e);
    emit(page);
  } while (entry != nullptr);
  std::uint32_t height = 1;
  while (pages.size() > 1) {
    std::vector<std::uint32_t> upper_pages;
    std::vector<std::uint8_t> upper_firsts;
    // Children are spread evenly over the nodes. With a fill of 136, 137 pages become nodes of 69
    // and 68 children, not 136 and 1; a node with one child would have no separator, and find_leaf
    // refuses such a page.
    std::size_t nodes = (pages.size() + inner_fill - 1) / inner_fill;
    std::size_t base = pages.size() / nodes;
    std::size_t extra = pages.size() % nodes;
    std::size_t at = 0;
    const std::size_t cap = inner_capacity(e);
    for (std::size_t k = 0; k < nodes; ++k) {
      std::size_t children = base + (k < extra ? 1 : 0);
      std::memset(page, 0, kPageSize);
      page[4] = kInner;
      set_count(page, children - 1);
      for (std::size_t c = 0; c < children; ++c) {
        set_child(page, c, pages[at + c]);
        // The separator before child c is the first entry below that child. Child 0 has none, so
        // its first entry is passed up as the first of the whole node.
        if (c > 0)
          std::memcpy(page + kNodeHead + 4 * (cap + 1) + (c - 1) * e, firsts.data() + (at + c) * e,
                      e);
      }
      upper_pages.push_back(next_page);
      upper_firsts.insert(upper_firsts.end(), firsts.data() + at * e, firsts.data() + (at + 1) * e);
      emit(page);
      at += children;
    }
    pages = std::move(upper_pages);
    firsts = std::move(upper_firsts);
    ++height;
  }
  if (status == FileStatus::ok && !chunk.empty()) status = file.write(chunk_start, chunk);
  Header h{pages.front(), height, next_page, static_cast<std::uint32_t>(count)};
  encode_header(id, generation, h, page);
  if (status == FileStatus::ok) status = file.write(0, {page, kPageSize});
  // Cuts off pages beyond the new tree when the file was longer before.
  if (status == FileStatus::ok)
    status = file.truncate(static_cast<std::uint64_t>(next_page) * kPageSize);
  if (status == FileStatus::ok) status = file.sync();
  if (status != FileStatus::ok) return Status::error(code_for(status, error::kIoError), "key file");
  return {};
}

Status KeyTree::flush(std::uint64_t generation) {
  if (!changed_ && generation == header_generation_) return {};
  Status status = cache_.flush();
  if (!status.ok()) return status;
  // The pages must be on disk before a header with the new generation is. If the work stops in
  // between, the old header remains and open refuses the file for the new generation.
  FileStatus fs = file_->sync();
  if (fs == FileStatus::ok) {
    std::uint8_t header[kPageSize];
    encode_header(identity_, generation, {root_, height_, cache_.page_count(), entry_count_},
                  header);
    fs = file_->write(0, {header, kPageSize});
    if (fs == FileStatus::ok) fs = file_->sync();
  }
  if (fs != FileStatus::ok) return Status::error(code_for(fs, error::kIoError), "key file");
  // Reached only when everything succeeded, so after an error the next flush does not take the
  // early return for an unchanged tree.
  changed_ = false;
  header_generation_ = generation;
  return {};
}

}  // namespace kithly::store
