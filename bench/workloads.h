#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The workloads run side by side on our NAMES file and on SQLite.
namespace kithly::bench {

struct Timing {
  explicit Timing(std::string workload) : name(std::move(workload)) {}
  std::string name;
  double kithly_s = 0;
  double sqlite_s = 0;
  std::optional<double> floor_s;
  std::optional<double> floor_in_place_s;
};

struct BenchOptions {
  std::int64_t records = 100000;
  int page_reads = 20000;
  int page_size = 15;
  int durable_adds = 1000;
  int opens = 20;
  std::string only;  // one workload alone (bulk_add still runs: the others start from it)

  bool runs(const std::string& workload) const { return only.empty() || only == workload; }
};

// Runs every workload in `directory` (which must be empty) and reports each as it ends.
void run_workloads(const std::string& directory, const BenchOptions& options,
                   void (*report)(const Timing&));

}  // namespace kithly::bench
