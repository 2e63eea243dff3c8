#pragma once

#include <string>

#include "commands.h"
#include "exchange/csv_import.h"
#include "exchange/vcard_names_import.h"

namespace kithly::tool {

// Says what a CSV import did: 1 when rows were left out, and where they are.
int report_csv_import(const std::string& path, const exchange::CsvImportOutcome& outcome,
                      const std::string& rejects, const ImportOptions& options);

// Says what a vCard import did: 1 when cards or lines were left out, and where they are.
int report_vcard_import(const std::string& path, const exchange::VcardImportOutcome& outcome,
                        const std::string& rejects, const ImportOptions& options);

}  // namespace kithly::tool
