#include "sales/SqliteConnection.h"

#include <sqlite3.h>

#include <utility>

CSqliteStatement::~CSqliteStatement() {
  if (m_pStatement) sqlite3_finalize(m_pStatement);
}

CSqliteStatement::CSqliteStatement(CSqliteStatement&& other) noexcept
    : m_pStatement(std::exchange(other.m_pStatement, nullptr)), m_bFailed(other.m_bFailed) {}

CSqliteStatement& CSqliteStatement::operator=(CSqliteStatement&& other) noexcept {
  if (this != &other) {
    if (m_pStatement) sqlite3_finalize(m_pStatement);
    m_pStatement = std::exchange(other.m_pStatement, nullptr);
    m_bFailed = other.m_bFailed;
  }
  return *this;
}

void CSqliteStatement::Bind(int index, int64_t value) { sqlite3_bind_int64(m_pStatement, index, value); }

void CSqliteStatement::Bind(int index, const std::string& utf8) {
  sqlite3_bind_text(m_pStatement, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void CSqliteStatement::BindNull(int index) { sqlite3_bind_null(m_pStatement, index); }

bool CSqliteStatement::Step() {
  const int result = sqlite3_step(m_pStatement);
  m_bFailed = result != SQLITE_ROW && result != SQLITE_DONE;
  return result == SQLITE_ROW;
}

void CSqliteStatement::Reset() {
  sqlite3_reset(m_pStatement);
  m_bFailed = false;
}

int CSqliteStatement::ColumnCount() const { return sqlite3_column_count(m_pStatement); }

int64_t CSqliteStatement::Int(int column) const { return sqlite3_column_int64(m_pStatement, column); }

bool CSqliteStatement::IsNull(int column) const { return sqlite3_column_type(m_pStatement, column) == SQLITE_NULL; }

std::string CSqliteStatement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(m_pStatement, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(m_pStatement, column)))
              : std::string();
}

CSqliteConnection::~CSqliteConnection() {
  if (m_pDatabase) sqlite3_close(m_pDatabase);
}

bool CSqliteConnection::Open(const std::string& path, std::string& error) {
  if (sqlite3_open_v2(path.c_str(), &m_pDatabase, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = "cannot open the database " + path + ": " + LastError();
    return false;
  }
  // Another program importing at the same time waits instead of failing.
  sqlite3_busy_timeout(m_pDatabase, 10000);
  return true;
}

bool CSqliteConnection::Execute(const std::string& sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(m_pDatabase, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : LastError();
  sqlite3_free(message);
  return false;
}

CSqliteStatement CSqliteConnection::Prepare(const std::string& sql, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(m_pDatabase, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    error = LastError();
    return CSqliteStatement();
  }
  return CSqliteStatement(statement);
}

int64_t CSqliteConnection::LastInsertId() const { return sqlite3_last_insert_rowid(m_pDatabase); }

std::string CSqliteConnection::LastError() const {
  return m_pDatabase ? sqlite3_errmsg(m_pDatabase) : "out of memory";
}
