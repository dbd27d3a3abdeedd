// The database under the sales store, SQLite or PostgreSQL, as the store
// uses it: statements with numbered parameters (?1, ?2, ...), run and read
// row by row. Errors are answered as false with the server's message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CSqlStatement {
 public:
  virtual ~CSqlStatement() = default;
  // Parameters count from 1; bindings stay until bound again.
  virtual void Bind(int index, int64_t value) = 0;
  virtual void Bind(int index, const std::string& utf8) = 0;
  virtual void BindNull(int index) = 0;
  // True while a row is there; Failed() tells an error from the end.
  virtual bool Step() = 0;
  virtual bool Failed() const = 0;
  // Ready to run again.
  virtual void Reset() = 0;
  virtual int ColumnCount() const = 0;
  virtual int64_t Int(int column) const = 0;
  virtual std::string Text(int column) const = 0;
};

class CSqlConnection {
 public:
  virtual ~CSqlConnection() = default;
  // Runs statements without parameters or results.
  virtual bool Execute(const std::string& sql, std::string& error) = 0;
  // Null, with the message, when the statement does not prepare.
  virtual std::unique_ptr<CSqlStatement> Prepare(const std::string& sql, std::string& error) = 0;
  virtual std::string LastError() const = 0;

  // What the two databases spell differently.
  virtual const char* BeginWrite() const = 0;      // starts a transaction that writes
  // Starts the transaction that creates or migrates the schema; it waits for
  // another program doing the same on the same database.
  virtual const char* BeginSchemaChange() const = 0;
  virtual const char* KeyColumnType() const = 0;   // a generated row number
  virtual const char* Settings() const = 0;        // run after opening
};

// Opens the database of the address: a postgresql:// address, or the path
// of an SQLite file (made when missing). Null, with the reason, when it cannot.
std::unique_ptr<CSqlConnection> OpenSqlConnection(const std::string& address, std::string& error);
