/*
 * Puts the store's connection and statement interfaces on the SQLite C library. Open creates the
 * file when needed, sets a busy timeout and switches to write-ahead logging. Prepare wraps each
 * compiled statement in an object that finalizes it when destroyed. Step records whether it
 * stopped on an error, so Failed can tell that from the end of the rows.
 */
#include "sales/SqliteConnection.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace {

class CSqliteStatement : public CSqlStatement {
 public:
  explicit CSqliteStatement(sqlite3_stmt* statement) : m_pStatement(statement) {}
  ~CSqliteStatement() override { sqlite3_finalize(m_pStatement); }
  CSqliteStatement(const CSqliteStatement&) = delete;
  CSqliteStatement& operator=(const CSqliteStatement&) = delete;

  void Bind(int index, int64_t value) override { sqlite3_bind_int64(m_pStatement, index, value); }
  void Bind(int index, const std::string& utf8) override {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may change or go away before
    // Step; the explicit size keeps zero bytes inside it.
    sqlite3_bind_text(m_pStatement, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
  }
  void BindNull(int index) override { sqlite3_bind_null(m_pStatement, index); }
  bool Step() override {
    const int result = sqlite3_step(m_pStatement);
    // Any result but a row or the end counts as a failure until Reset.
    m_bFailed = result != SQLITE_ROW && result != SQLITE_DONE;
    return result == SQLITE_ROW;
  }
  bool Failed() const override { return m_bFailed; }
  void Reset() override {
    // sqlite3_reset keeps the bindings, so only changed parameters need binding again.
    sqlite3_reset(m_pStatement);
    m_bFailed = false;
  }
  int ColumnCount() const override { return sqlite3_column_count(m_pStatement); }
  int64_t Int(int column) const override { return sqlite3_column_int64(m_pStatement, column); }
  std::string Text(int column) const override {
    const unsigned char* text = sqlite3_column_text(m_pStatement, column);
    // The byte count is read after the text, so it counts the UTF-8 just produced; a NULL column
    // gives an empty string.
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(m_pStatement, column)))
                : std::string();
  }

 private:
  sqlite3_stmt* m_pStatement;
  bool m_bFailed = false;
};

constexpr int kBusyTimeoutMs = 10000;

}  // namespace

CSqliteConnection::~CSqliteConnection() {
  if (m_pDatabase) sqlite3_close(m_pDatabase);
}

bool CSqliteConnection::Open(const std::string& path, std::string& error) {
  // Except when out of memory, SQLite returns a handle even on failure; it holds the message
  // LastError reads, and the destructor closes it.
  if (sqlite3_open_v2(path.c_str(), &m_pDatabase, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = "cannot open the database " + path + ": " + LastError();
    return false;
  }
  // Another program importing at the same time waits instead of failing.
  sqlite3_busy_timeout(m_pDatabase, kBusyTimeoutMs);
  if (UseWriteAheadLog(error)) return true;
  error = "cannot open the database " + path + ": " + error;
  return false;
}

// Switching a new file to write-ahead logging needs the file alone, and
// SQLite answers "locked" at once instead of waiting when another program
// holds it: programs opening a new database together take turns here.
bool CSqliteConnection::UseWriteAheadLog(std::string& error) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  while (!Execute("PRAGMA journal_mode=WAL", error)) {
    // The mask turns extended result codes into the primary one, so every kind of busy retries.
    // Any other error, or passing the deadline, gives up: 5 ms per try, for about 10 s at most.
    if ((sqlite3_errcode(m_pDatabase) & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool CSqliteConnection::Execute(const std::string& sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(m_pDatabase, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  // sqlite3_exec runs each statement of the text in turn, as Settings needs; its message is freed
  // here, and freeing null does nothing.
  error = message ? message : LastError();
  sqlite3_free(message);
  return false;
}

std::unique_ptr<CSqlStatement> CSqliteConnection::Prepare(const std::string& sql, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(m_pDatabase, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    error = LastError();
    sqlite3_finalize(statement);
    return nullptr;
  }
  return std::make_unique<CSqliteStatement>(statement);
}

std::string CSqliteConnection::LastError() const {
  return m_pDatabase ? sqlite3_errmsg(m_pDatabase) : "out of memory";
}
