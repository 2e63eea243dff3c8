#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "store/file_def.h"

namespace kithly::platform {
class FileSystem;
}

// A keyed data file as the procedures use it: one record buffer owned by the program,
// positioned reads in the order of a key, add, put and delete, and the error code and
// text of the last operation.
namespace kithly::store {

// Error codes and texts of the data-file layer (error_code() / error_text()).
namespace error {
inline constexpr int kNone = 0;
inline constexpr int kFileNotFound = 2;         // "FILE NOT FOUND"
inline constexpr int kAccessDenied = 5;         // "ACCESS DENIED"
inline constexpr int kRecordNotAvailable = 33;  // "RECORD NOT AVAILABLE"
inline constexpr int kRecordNotFound = 35;      // "RECORD NOT FOUND"
inline constexpr int kDuplicateKey = 40;        // "CREATES DUPLICATE KEY"
inline constexpr int kRebuildKeys = 46;         // "KEY FILE MUST BE REBUILT"
inline constexpr int kMemoNotFound = 73;        // "MEMO FILE NOT FOUND"
inline constexpr int kFileNotOpen = 37;         // "FILE NOT OPEN"
inline constexpr int kDataFileDamaged = 47;     // "DATA FILE IS DAMAGED"
inline constexpr int kFileAlreadyOpen = 52;     // "FILE ALREADY OPEN"
inline constexpr int kDiskFull = 61;            // "DISK FULL"
inline constexpr int kMemoFileDamaged = 74;     // "MEMO FILE IS DAMAGED"
inline constexpr int kInvalidKey = 81;          // "INVALID KEY NUMBER"
inline constexpr int kInvalidDefinition = 82;   // "INVALID FILE DEFINITION"
inline constexpr int kInvalidRequest = 83;      // "INVALID REQUEST"
inline constexpr int kIoError = 89;             // "I/O ERROR"
inline constexpr int kFileExists = 90;          // "FILE ALREADY EXISTS"
inline constexpr int kSymbolicLink = 91;        // "FILE IS A SYMBOLIC LINK"
inline constexpr int kNotRegularFile = 92;      // "NOT A REGULAR FILE"
// The save is durable in the redo log but could not be written into the file: reads of
// this run see it, and the next open applies it. Nothing more can be saved until then.
inline constexpr int kSavedForNextStart = 93;  // "SAVED, APPLIED AT NEXT START"
// A data file cannot be created where its memo file or a redo log holding saves is left:
// they belong to a data file that has gone missing. The detail names the file found.
inline constexpr int kMissingBesideItsFiles = 94;  // "MISSING, BUT <file> IS THERE"
// The redo log is damaged or another data file's, and may hold saves: it is left as it is.
// The detail names the log.
inline constexpr int kLogDamaged = 95;  // "<log> IS DAMAGED"
// A file of a later format than this program reads: it is left as it is. The detail names
// the file.
inline constexpr int kNewerVersion = 96;  // "<file> IS FROM A NEWER KITHLY"
}  // namespace error

// The error detail of an open answered with kAccessDenied because another program has the
// files open.
inline constexpr std::string_view kHeldByAnotherProgram = "in use by another program";

class KeyedFile {
 public:
  // `record` is the program's record buffer for this file (def.record_size bytes) and
  // `memo` its memo buffer (def.memo_size bytes, empty when the file has none). The
  // buffers are the caller's and must outlive the file. Files live in `directory`.
  KeyedFile(const FileDef& def, std::span<std::uint8_t> record, std::span<char> memo,
            platform::FileSystem& files, std::string directory);
  ~KeyedFile();  // closes
  KeyedFile(const KeyedFile&) = delete;
  KeyedFile& operator=(const KeyedFile&) = delete;

  const FileDef& def() const;
  // The data file's name on disk, without a path ("NAMES.DAT").
  const std::string& name() const;

  // Open the existing files, locked for this program. Errors: 2 when the data file is
  // missing; 73 when the memo file is missing; 46 when a key file is missing, damaged or
  // not known to match the data file; 5 when locked by another program or not permitted.
  void open();
  // Create empty files (data, keys, memo), owner-only, and leave them open. Errors: 90 when
  // the data file is there; 94 when its memo file holds memos or its log holds saves.
  void create();
  // Closes a file that create() made and removes every file of it again, so that nothing
  // of it is left; for a file that turned out not to be wanted.
  void unmake();
  // Write new key files from the data file and put them in place; the file stays open.
  // Works on a file that open() answered with 46. A record whose slot or memo is damaged is
  // left out of the keys, and left as it is in the data file; damaged_records() names them.
  // So are the records past the end of a data or memo file cut short: open() answers 46
  // while it is, and new records go after the last slot the header counts.
  void rebuild_keys();
  // The memory a rebuild sorts key entries in, all keys together, before its work file
  // takes them (kSortBytes unless set).
  void set_sort_bytes(std::size_t bytes);
  // The record numbers the last rebuild left out of the keys because their slots or memos
  // are damaged, lowest first.
  std::span<const std::uint32_t> damaged_records() const;
  // How many records the last rebuild found past the end of a data file cut short.
  std::uint32_t missing_records() const;
  void close();
  bool is_open() const;

  // 0 and "" when the last operation succeeded.
  int error_code() const;
  std::string error_text() const;
  // What exactly went wrong ("slot 17 is damaged"), for the check tool and logs of tests;
  // may be empty when the error text says it all.
  std::string error_detail() const;

  // Record-number access. get(0) reads nothing and drops the current record.
  void get(std::uint32_t record_number);
  // Number of the current record (the one last read, added or put); 0 when none.
  std::uint32_t pointer() const;
  // Highest record number ever used; records 1..this may be live or deleted.
  std::uint32_t highest_record_number() const;
  // Number of live records.
  std::uint32_t record_count() const;
  // For callers that show no memo, such as lists: while off, reads leave the memo buffer as
  // it was, and a put() of a record so read keeps the memo the file holds. On by default.
  void set_memo_reads(bool on);

  // Key access; keys are numbered from 1 in the order of def().keys.
  // Reads the first record (lowest record number) whose key value equals the buffer's
  // exactly after upper-casing; 35 when there is none.
  void get_by_key(int key);
  // Position at the start of the key: next() then reads the first record, previous()
  // the last one.
  void set_start(int key);
  // Position on the first entry whose value is not lower than the buffer's key value and,
  // among equal values, whose record number is not lower than `record_number`; the next
  // read in either direction returns that entry. With no such entry, next() fails and
  // previous() reads the last record.
  void set_at(int key, std::uint32_t record_number = 0);
  // Read in key order into the buffer; 33 past either end.
  void next();
  void previous();
  // True when a next() (previous()) would find no record: always for an empty key. False
  // when the key cannot be read, so that the next read reports why.
  bool eof() const;
  bool bof() const;
  // Step the position back by one record: after next() the following next() reads the
  // same record again; after previous() the following previous() does.
  void skip_back();

  // Store the buffer (and memo) as a new record; it becomes the current record. Like put()
  // and remove(), a save answered with 0, 46 (stored, but the keys must be rebuilt) or 93
  // has happened.
  void add();
  // Rewrite the current record from the buffer (and memo), updating changed key entries.
  void put();
  // Remove the current record, its key entries and its memo.
  void remove();

  void clear_blank();    // text blanks, numbers 0, memo blanks
  void clear_lowest();   // text code 0, SHORT -32767, LONG -2147483647, memo code 0
  void clear_highest();  // text code 255, SHORT 32767, LONG 2147483647, memo code 255

  // Keep this share (0..1) of the key's index in memory until release_index().
  void buffer_index(int key, double share);
  void release_index(int key);

  // A batch of saves that become durable together, with one commit, or not at all. Until
  // commit_batch() returns without error nothing of the batch survives a crash; reads
  // inside the batch see its saves. rollback_batch() undoes every save of the batch (the
  // keys are rebuilt from the data file). close() inside a batch rolls it back. A failed
  // commit rolls back too. Outside a batch each add, put and remove is durable when it
  // returns without error.
  void begin_batch();
  void commit_batch();
  void rollback_batch();

  // The redo log is checkpointed once it holds this many bytes (4 MiB unless set); for
  // tests, which make it small to meet checkpoints in the middle of a few saves.
  void set_checkpoint_log_bytes(std::uint64_t bytes);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// True when the last save or commit happened: 0, 93 (in the redo log, applied at the next
// open), or 46 (saved, but the keys are behind it and are to be rebuilt).
inline bool saved(const KeyedFile& file) {
  return file.error_code() == error::kNone || file.error_code() == error::kSavedForNextStart ||
         file.error_code() == error::kRebuildKeys;
}

// The memo file with memos or the log with saves that a data file `def` has left in
// `directory`: a new data file there would lose it. "" when there is none.
std::string left_of_a_missing_data_file(const FileDef& def, platform::FileSystem& files,
                                        const std::string& directory);

}  // namespace kithly::store
