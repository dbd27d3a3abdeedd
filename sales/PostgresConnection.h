// A PostgreSQL server under the sales store, reached by a postgresql://
// address, so that the registers of many shops land in one database.
#pragma once

#include "sales/SqlConnection.h"

struct pg_conn;

class CPostgresConnection : public CSqlConnection {
 public:
  CPostgresConnection() = default;
  ~CPostgresConnection() override;
  CPostgresConnection(const CPostgresConnection&) = delete;
  CPostgresConnection& operator=(const CPostgresConnection&) = delete;

  bool Open(const std::string& address, std::string& error);

  bool Execute(const std::string& sql, std::string& error) override;
  std::unique_ptr<CSqlStatement> Prepare(const std::string& sql, std::string& error) override;
  std::string LastError() const override;
  const char* BeginWrite() const override { return "BEGIN"; }
  // Two programs creating the tables at once would collide in the catalogue
  // (a unique-key error); a transaction-wide advisory lock makes one wait.
  const char* BeginSchemaChange() const override { return "BEGIN; SELECT pg_advisory_xact_lock(7411130)"; }
  const char* KeyColumnType() const override { return "BIGSERIAL PRIMARY KEY"; }
  // Notices (a table that already exists) are not the user's business.
  const char* Settings() const override { return "SET client_min_messages = warning"; }

 private:
  pg_conn* m_pConnection = nullptr;
};
