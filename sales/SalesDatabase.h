// The sales store's database: registers, readings and the typed rows of
// their reports, in an SQLite file or on a PostgreSQL server, with the same
// schema, which the program creates and migrates (its version kept in the
// database).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sales/ReportRows.h"
#include "sales/SqlConnection.h"

// One report file as imported.
struct Reading {
  int64_t registerId = 0;
  int kind = 0;                // the model library's report kind
  std::string kindCode;        // the kind's file code, e.g. FINC
  std::string time;            // YYYY-MM-DD HH:MM
  bool zReset = true;          // Z reset, or X reading
  std::string contentHash;     // SHA-256 of the file
  std::string fileName;
};

// The readings a summary adds up: every Z reset, and for each register and
// report kind the latest X reading when it is newer than the last Z reset
// (the period still open); an X reading of a closed period is in its Z reset.
struct SummaryFilter {
  std::string from, to;      // dates, both included
  std::string registerName;  // empty: every register
};

using SummaryRow = std::vector<std::string>;

// The database a settings file (Tillora.ini) names in [SALES] Database=, or
// Sales.db; a relative file name lies beside the settings file.
std::string SalesDatabaseAddress(const std::wstring& settingsPath);

class CSalesDatabase {
 public:
  // The schema version this program writes.
  static int CurrentSchemaVersion();

  // Opens the database (a postgresql:// address or an SQLite file, made when
  // missing) and brings its schema up to date.
  bool Open(const std::string& address, std::string& error);
  int SchemaVersion();

  // The register of this name, added when new.
  bool RegisterId(const std::string& name, const std::string& folder, int64_t& id, std::string& error);
  // Whether this register has a reading of this kind with the same file content.
  bool HasReading(int64_t registerId, int kind, const std::string& contentHash, bool& found, std::string& error);
  // The reading and its rows in one transaction: all of it or nothing.
  bool AddReading(const Reading& reading, const ReportRows& rows, std::string& error);

  // Rows of a summary query over the counted readings: the query selects from
  // the view `counted` (id, register_id, reading_date) joined with row tables.
  bool Query(const std::string& select, const SummaryFilter& filter, std::vector<SummaryRow>& rows,
             std::string& error);
  // The names of the registers, in order.
  bool RegisterNames(std::vector<std::string>& names, std::string& error);
  // The dates of the first and the last reading; both empty without readings.
  bool ReadingDates(std::string& first, std::string& last, std::string& error);

 private:
  bool Migrate(std::string& error);
  bool InsertRows(int64_t readingId, const ReportRows& rows, std::string& error);

  std::unique_ptr<CSqlConnection> m_pDb;
};
