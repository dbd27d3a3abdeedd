// An SQLite database file under the sales store.
#pragma once

#include "sales/SqlConnection.h"

struct sqlite3;

class CSqliteConnection : public CSqlConnection {
 public:
  CSqliteConnection() = default;
  ~CSqliteConnection() override;
  CSqliteConnection(const CSqliteConnection&) = delete;
  CSqliteConnection& operator=(const CSqliteConnection&) = delete;

  // Opens or creates the file; false with the reason.
  bool Open(const std::string& path, std::string& error);

  bool Execute(const std::string& sql, std::string& error) override;
  std::unique_ptr<CSqlStatement> Prepare(const std::string& sql, std::string& error) override;
  std::string LastError() const override;
  const char* BeginWrite() const override { return "BEGIN IMMEDIATE"; }
  const char* BeginSchemaChange() const override { return BeginWrite(); }
  const char* KeyColumnType() const override { return "INTEGER PRIMARY KEY"; }
  // With write-ahead logging (switched on by Open) each file's transaction
  // commits without waiting for the disk, and a crash still leaves every
  // committed file whole.
  const char* Settings() const override { return "PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;"; }

 private:
  bool UseWriteAheadLog(std::string& error);

  sqlite3* m_pDatabase = nullptr;
};
