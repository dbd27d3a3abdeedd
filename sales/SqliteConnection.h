// A thin owner of an SQLite database and its prepared statements: errors are
// answered as false with the database's message, never thrown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class CSqliteStatement {
 public:
  CSqliteStatement() = default;
  ~CSqliteStatement();
  CSqliteStatement(CSqliteStatement&& other) noexcept;
  CSqliteStatement& operator=(CSqliteStatement&& other) noexcept;
  CSqliteStatement(const CSqliteStatement&) = delete;
  CSqliteStatement& operator=(const CSqliteStatement&) = delete;

  bool IsValid() const { return m_pStatement != nullptr; }
  // Parameters count from 1; Reset clears the bindings' results, not the bindings.
  void Bind(int index, int64_t value);
  void Bind(int index, const std::string& utf8);
  void BindNull(int index);
  // True while a row is there; Failed() tells an error from the end.
  bool Step();
  bool Failed() const { return m_bFailed; }
  void Reset();

  int ColumnCount() const;
  int64_t Int(int column) const;
  bool IsNull(int column) const;
  std::string Text(int column) const;

 private:
  friend class CSqliteConnection;
  explicit CSqliteStatement(sqlite3_stmt* statement) : m_pStatement(statement) {}

  sqlite3_stmt* m_pStatement = nullptr;
  bool m_bFailed = false;
};

class CSqliteConnection {
 public:
  CSqliteConnection() = default;
  ~CSqliteConnection();
  CSqliteConnection(const CSqliteConnection&) = delete;
  CSqliteConnection& operator=(const CSqliteConnection&) = delete;

  // Opens or creates the file; false with the reason.
  bool Open(const std::string& path, std::string& error);
  // Runs statements without results; false with the message in error.
  bool Execute(const std::string& sql, std::string& error);
  CSqliteStatement Prepare(const std::string& sql, std::string& error);
  int64_t LastInsertId() const;
  std::string LastError() const;

 private:
  sqlite3* m_pDatabase = nullptr;
};
