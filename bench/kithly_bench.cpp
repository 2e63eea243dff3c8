#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "csv_exchange.h"
#include "folder_sync.h"
#include "list_pgdn.h"
#include "report_addresses.h"
#include "start_names_list.h"
#include "vcard_import.h"
#include "workloads.h"

namespace {

// The ratio is our time over SQLite's, so 0.2 s against 0.1 s prints 2.000 and less than 1 means
// we were faster. A SQLite time of 0 prints 0 and avoids the division. The floor times are printed
// only where the workload has set them.
void print(const kithly::bench::Timing& t) {
  std::printf("%s kithly_s=%.6f sqlite_s=%.6f ratio=%.3f", t.name.c_str(), t.kithly_s, t.sqlite_s,
              t.sqlite_s > 0 ? t.kithly_s / t.sqlite_s : 0.0);
  if (t.floor_s) std::printf(" floor_s=%.6f", *t.floor_s);
  if (t.floor_in_place_s) std::printf(" floor_in_place_s=%.6f", *t.floor_in_place_s);
  std::printf("\n");
  // Output to a pipe or file is held back in a buffer; flushing shows this result while the next
  // workload is still running.
  std::fflush(stdout);
}

// The report against our own ordered scan of the same people, not against SQLite.
void print_report_addresses(const kithly::bench::BenchOptions& options,
                            const std::filesystem::path& dir) {
  // A directory of its own, because the workload creates a new NAMES file in it.
  std::filesystem::create_directory(dir);
  kithly::bench::ReportTiming t =
      kithly::bench::time_report_addresses(static_cast<int>(options.records), dir.string());
  std::printf("report_addresses kithly_s=%.6f scan_s=%.6f ratio=%.3f\n", t.report_seconds,
              t.scan_seconds, t.ratio());
  std::fflush(stdout);
}

// PgDn through the whole names list, screen painting included, against as many SQLite page
// reads of 15.
void print_list_pgdn(const kithly::bench::BenchOptions& options, const std::filesystem::path& dir) {
  std::filesystem::create_directory(dir);
  kithly::bench::ListPgdnTiming t =
      kithly::bench::time_list_pgdn(static_cast<int>(options.records), dir.string());
  std::printf("list_pgdn pages=%d kithly_s=%.6f sqlite_s=%.6f ratio=%.3f\n", t.pages,
              t.list_seconds, t.sqlite_seconds, t.ratio());
  std::fflush(stdout);
}

// kithly-tool's CSV import and export against SQLite reading and writing the same file.
void print_csv_exchange(const kithly::bench::BenchOptions& options,
                        const std::filesystem::path& dir) {
  std::filesystem::create_directory(dir);
  kithly::bench::CsvTimings t =
      kithly::bench::time_csv_exchange(static_cast<int>(options.records), dir.string());
  // One call times both directions, so asking for import_csv or export_csv alone still prints the
  // two lines.
  print(t.import_csv);
  print(t.export_csv);
}

// kithly-tool's vCard import, every card kept in the card store, against SQLite keeping the
// same cards.
void print_vcard_import(const kithly::bench::BenchOptions& options,
                        const std::filesystem::path& dir) {
  std::filesystem::create_directory(dir);
  print(kithly::bench::time_vcard_import(static_cast<int>(options.records), dir.string()));
}

// kithly-tool's sync with a vCard folder: the first, one with nothing changed, and one with
// 100 people changed.
void print_folder_sync(const kithly::bench::BenchOptions& options,
                       const std::filesystem::path& dir) {
  std::filesystem::create_directory(dir);
  kithly::bench::SyncTiming t =
      kithly::bench::time_folder_sync(static_cast<int>(options.records), dir.string());
  std::printf("sync_folder first_s=%.6f unchanged_s=%.6f changed_100_s=%.6f\n", t.first_s,
              t.unchanged_s, t.changed_s);
  std::fflush(stdout);
}

// The real program started on a pseudo-terminal and taken to the names list's first page.
void print_start_names_list(const kithly::bench::BenchOptions& options,
                            const std::filesystem::path& dir) {
  std::filesystem::create_directory(dir);
  // The link leads to the running executable, so the program is looked for beside the benchmark
  // whatever the current directory is.
  const std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kithly";
  kithly::bench::StartTiming t = kithly::bench::time_start_names_list(
      static_cast<int>(options.records), dir.string(), program.string());
  std::printf("start_names_list to_date_s=%.6f to_menu_s=%.6f to_list_s=%.6f total_s=%.6f\n",
              t.to_date_seconds, t.to_menu_seconds, t.to_list_seconds, t.total());
  std::fflush(stdout);
}

constexpr const char* kWorkloads[] = {
    "bulk_add",        "page_read",        "ordered_scan", "rebuild",    "durable_add",
    "open_first_page", "report_addresses", "list_pgdn",    "import_csv", "export_csv",
    "import_vcard",    "start_names_list", "sync_folder"};

bool known_workload(const std::string& name) {
  for (const char* workload : kWorkloads)
    if (name == workload) return true;
  return false;
}

int usage() {
  std::fputs(
      "usage: kithly-bench [--records N] [--only WORKLOAD] [--write-csv FILE] [--write-vcf FILE]\n",
      stderr);
  return 2;
}

std::filesystem::path make_temporary_directory() {
  std::random_device random;
  std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path dir = base / ("kithly-bench-" + std::to_string(random()));
    std::error_code error;
    // True only if the directory was newly made. A name already taken and a real failure both lead
    // to another random number, up to 100 tries.
    if (std::filesystem::create_directory(dir, error)) return dir;
  }
  std::fputs("kithly-bench: cannot create a temporary directory\n", stderr);
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  kithly::bench::BenchOptions options;
  const char* csv_path = nullptr;
  const char* vcf_path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--records") == 0 && i + 1 < argc) {
      char* end = nullptr;
      options.records = std::strtoll(argv[++i], &end, 10);
      if (*end != '\0' || options.records < 1) return usage();
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      options.only = argv[++i];
      if (!known_workload(options.only)) return usage();
    } else if (std::strcmp(argv[i], "--write-csv") == 0 && i + 1 < argc) {
      csv_path = argv[++i];
    } else if (std::strcmp(argv[i], "--write-vcf") == 0 && i + 1 < argc) {
      vcf_path = argv[++i];
    } else {
      return usage();
    }
  }
  if (csv_path != nullptr || vcf_path != nullptr) {
    if (csv_path != nullptr)
      kithly::bench::write_people_csv(static_cast<int>(options.records), csv_path);
    if (vcf_path != nullptr)
      kithly::bench::write_people_vcards(static_cast<int>(options.records), vcf_path);
    return 0;
  }
  std::filesystem::path dir = make_temporary_directory();
  std::printf("records=%lld directory=%s\n", static_cast<long long>(options.records), dir.c_str());
  // The start-up and the vCard import make books of their own: they need none of the others.
  if (options.only != "start_names_list" && options.only != "import_vcard" &&
      options.only != "sync_folder")
    kithly::bench::run_workloads(dir.string(), options, print);
  if (options.runs("report_addresses")) print_report_addresses(options, dir / "report");
  if (options.runs("list_pgdn")) print_list_pgdn(options, dir / "list");
  if (options.runs("import_csv") || options.runs("export_csv"))
    print_csv_exchange(options, dir / "csv");
  if (options.runs("import_vcard")) print_vcard_import(options, dir / "vcard");
  if (options.runs("start_names_list")) print_start_names_list(options, dir / "start");
  if (options.runs("sync_folder")) print_folder_sync(options, dir / "sync");
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
