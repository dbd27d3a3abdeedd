// Import of a data folder's report files into the sales store, read through
// the model library's report store: each file is one reading, added whole
// or not at all.
#pragma once

#include <functional>
#include <string>

#include "model_library/contract/EcrReport.h"
#include "sales/SalesDatabase.h"

struct ImportOptions {
  std::string registerName;  // empty: the data folder's name
  bool zReset = true;        // the files are Z resets, else X readings
  std::string date;          // YYYY-MM-DD to use instead of the files' dates, or empty
};

struct ImportCounts {
  int imported = 0;
  int duplicates = 0;  // imported before (same content)
  int skipped = 0;     // could not be read
};

// Called with each file's outcome (a line of text) and with the progress
// (files done, files in the folder).
struct ImportProgress {
  std::function<void(const std::string& message)> report;
  std::function<void(size_t done, size_t total)> progress;
};

// Imports the report files of the folder; false, with the reason, only when
// the folder or the database cannot be used at all. Unreadable files are
// counted as skipped and reported.
bool ImportFolder(CEcrReport& store, CSalesDatabase& db, const std::wstring& folder, const ImportOptions& options,
                  const ImportProgress& progress, ImportCounts& counts, std::string& error);
