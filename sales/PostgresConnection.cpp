/*
 * Runs the sales store's SQL connection and statement interface on libpq. CPostgresConnection owns
 * the PGconn opened from an address. Prepare hands that PGconn, unowned, to each
 * CPostgresStatement it makes, so a statement must not outlive its connection. A statement keeps
 * its bound values as text and sends them with the whole statement on its first Step, then walks
 * the rows of the one result it holds. Reset drops that result so that the next Step runs again
 * with the current bindings.
 */
#include "sales/PostgresConnection.h"

#include <libpq-fe.h>

#include <optional>
#include <vector>

namespace {

// The store's numbered parameters ?N in the server's spelling $N.
std::string ServerParameters(const std::string& sql) {
  std::string out;
  for (size_t i = 0; i < sql.size(); ++i) {
    // Only a '?' followed by a digit is renamed: "a = ?1 AND b = ?2" becomes "a = $1 AND b = $2".
    // A lone '?' is copied as it is.
    const bool numbered = sql[i] == '?' && i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9';
    out += numbered ? '$' : sql[i];
  }
  return out;
}

std::string Trimmed(const char* message) {
  // A null message gives an empty text. Trailing newlines and spaces are cut so the message fits
  // inside a longer one.
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// A statement runs as a whole when first stepped; its rows are then read
// from the result one by one.
class CPostgresStatement : public CSqlStatement {
 public:
  CPostgresStatement(PGconn* connection, std::string sql) : m_pConnection(connection), m_sql(std::move(sql)) {}
  ~CPostgresStatement() override { PQclear(m_pResult); }
  CPostgresStatement(const CPostgresStatement&) = delete;
  CPostgresStatement& operator=(const CPostgresStatement&) = delete;

  void Bind(int index, int64_t value) override { Slot(index) = std::to_string(value); }
  void Bind(int index, const std::string& utf8) override { Slot(index) = utf8; }
  void BindNull(int index) override { Slot(index).reset(); }
  bool Step() override {
    // Runs once per result. After a failure the failed result stays, Step returns false, and only
    // Reset allows another run.
    if (!m_pResult && !Run()) return false;
    // Row numbers start at -1, so the first Step moves to row 0. A statement that returns no rows
    // gives false at once.
    return ++m_nRow < PQntuples(m_pResult);
  }
  bool Failed() const override { return m_bFailed; }
  void Reset() override {
    PQclear(m_pResult);
    m_pResult = nullptr;
    m_nRow = -1;
    m_bFailed = false;
  }
  int ColumnCount() const override { return m_pResult ? PQnfields(m_pResult) : 0; }
  int64_t Int(int column) const override {
    const std::string text = Text(column);
    // A NULL value, or a read with no current row, gives 0.
    return text.empty() ? 0 : std::stoll(text);
  }
  std::string Text(int column) const override {
    if (!m_pResult || m_nRow < 0 || m_nRow >= PQntuples(m_pResult) || PQgetisnull(m_pResult, m_nRow, column))
      return std::string();
    return PQgetvalue(m_pResult, m_nRow, column);
  }

 private:
  std::optional<std::string>& Slot(int index) {
    // Indexes are 1-based like $N: binding 3 grows the list to three slots and fills m_values[2].
    // Slots never bound stay empty and are sent as NULL.
    if (static_cast<size_t>(index) > m_values.size()) m_values.resize(static_cast<size_t>(index));
    return m_values[static_cast<size_t>(index) - 1];
  }
  bool Run() {
    std::vector<const char*> values;
    for (const auto& value : m_values) values.push_back(value ? value->c_str() : nullptr);
    // Every value goes as text with no declared types, so the server infers them. Results come
    // back as text too, and Int parses that text.
    m_pResult = PQexecParams(m_pConnection, m_sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                             nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(m_pResult);
    m_bFailed = status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK;
    return !m_bFailed;
  }

  PGconn* m_pConnection;
  std::string m_sql;
  std::vector<std::optional<std::string>> m_values;
  PGresult* m_pResult = nullptr;
  int m_nRow = -1;
  bool m_bFailed = false;
};

}  // namespace

CPostgresConnection::~CPostgresConnection() {
  if (m_pConnection) PQfinish(m_pConnection);
}

bool CPostgresConnection::Open(const std::string& address, std::string& error) {
  // Kept even when the connection fails, so that LastError can read the reason and the destructor
  // can release it.
  m_pConnection = PQconnectdb(address.c_str());
  if (PQstatus(m_pConnection) == CONNECTION_OK) return true;
  error = "cannot reach the database " + address + ": " + LastError();
  return false;
}

bool CPostgresConnection::Execute(const std::string& sql, std::string& error) {
  // Only the status is kept and the result is freed at once. Rows that a statement returns here
  // are discarded.
  PGresult* result = PQexec(m_pConnection, sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  PQclear(result);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
  error = LastError();
  return false;
}

// No server round trip happens here, so `error` is never set. A bad statement shows up as Failed()
// after its first Step.
std::unique_ptr<CSqlStatement> CPostgresConnection::Prepare(const std::string& sql, std::string& /*error*/) {
  // The server checks the statement when it runs.
  return std::make_unique<CPostgresStatement>(m_pConnection, ServerParameters(sql));
}

std::string CPostgresConnection::LastError() const {
  // With no connection object there is no message to read.
  return m_pConnection ? Trimmed(PQerrorMessage(m_pConnection)) : "out of memory";
}
