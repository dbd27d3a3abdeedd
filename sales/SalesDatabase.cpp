/*
 * Keeps the sales store behind one SQL connection. Open connects, runs the connection's settings
 * and then Migrate, which applies the steps of kMigrations in order inside one schema-change
 * transaction and records the version reached in schema_version. An import calls RegisterId to
 * find or add its register, HasReading to spot a file already stored by its content hash, and then
 * AddReading, which inserts the reading and, through InsertRows, every report row in one write
 * transaction that is rolled back on any failure. Query puts the counted-readings WITH clause in
 * front of each summary select and returns every result row as text columns.
 */
#include "sales/SalesDatabase.h"

#include <iterator>

namespace {

// Each step takes the schema from the version before it to its own number.
const char* const kMigrations[] = {
    // 1: registers, readings and the rows of the five sales reports.
    R"(
CREATE TABLE registers (
  id %KEY%,
  name TEXT NOT NULL UNIQUE,
  folder TEXT NOT NULL
);
CREATE TABLE readings (
  id %KEY%,
  register_id BIGINT NOT NULL REFERENCES registers(id),
  kind BIGINT NOT NULL,
  kind_code TEXT NOT NULL,
  reading_time TEXT NOT NULL,
  reading_date TEXT NOT NULL,
  z_reset BIGINT NOT NULL,
  content_hash TEXT NOT NULL,
  file_name TEXT NOT NULL,
  UNIQUE (register_id, kind, content_hash)
);
CREATE INDEX readings_by_date ON readings (reading_date);
CREATE INDEX readings_by_kind ON readings (register_id, kind, z_reset, reading_time);
CREATE TABLE financial_rows (
  reading_id BIGINT NOT NULL REFERENCES readings(id),
  line BIGINT NOT NULL,
  caption TEXT NOT NULL,
  count BIGINT,
  amount BIGINT,
  PRIMARY KEY (reading_id, line)
);
CREATE TABLE department_rows (
  reading_id BIGINT NOT NULL REFERENCES readings(id),
  department BIGINT NOT NULL,
  name TEXT NOT NULL,
  group_number BIGINT NOT NULL,
  quantity BIGINT NOT NULL,
  amount BIGINT NOT NULL
);
CREATE INDEX department_rows_by_reading ON department_rows (reading_id);
CREATE TABLE plu_rows (
  reading_id BIGINT NOT NULL REFERENCES readings(id),
  code BIGINT NOT NULL,
  name TEXT NOT NULL,
  department BIGINT NOT NULL,
  group_number BIGINT NOT NULL,
  quantity BIGINT NOT NULL,
  amount BIGINT NOT NULL
);
CREATE INDEX plu_rows_by_reading ON plu_rows (reading_id);
CREATE TABLE clerk_rows (
  reading_id BIGINT NOT NULL REFERENCES readings(id),
  clerk BIGINT NOT NULL,
  name TEXT NOT NULL,
  count BIGINT NOT NULL,
  amount BIGINT NOT NULL
);
CREATE INDEX clerk_rows_by_reading ON clerk_rows (reading_id);
CREATE TABLE hourly_rows (
  reading_id BIGINT NOT NULL REFERENCES readings(id),
  hour BIGINT NOT NULL,
  count BIGINT NOT NULL,
  amount BIGINT NOT NULL
);
CREATE INDEX hourly_rows_by_reading ON hourly_rows (reading_id);
)",
};

// The readings a summary counts (see SummaryFilter).
const char kCountedReadings[] = R"(
WITH counted AS (
  SELECT r.id, r.register_id, r.reading_date
  FROM readings r JOIN registers g ON g.id = r.register_id
  WHERE r.reading_date BETWEEN ?1 AND ?2 AND (CAST(?3 AS TEXT) = '' OR g.name = CAST(?3 AS TEXT))
    AND (r.z_reset = 1 OR (
      r.id = (SELECT x.id FROM readings x WHERE x.register_id = r.register_id AND x.kind = r.kind AND x.z_reset = 0
              ORDER BY x.reading_time DESC, x.id DESC LIMIT 1)
      AND r.reading_time > COALESCE((SELECT MAX(z.reading_time) FROM readings z
                                     WHERE z.register_id = r.register_id AND z.kind = r.kind AND z.z_reset = 1), '')))
)
)";

// The schema step in the database's own spelling of a generated key.
std::string SchemaStep(const char* step, const char* keyType) {
  // Puts the connection's key column type wherever %KEY% appears, so one schema text serves both
  // databases; 5 is the length of "%KEY%", and the next search starts where the replacement
  // begins.
  std::string sql = step;
  for (size_t at = sql.find("%KEY%"); at != std::string::npos; at = sql.find("%KEY%", at))
    sql.replace(at, 5, keyType);
  return sql;
}

// Runs a prepared insert once with the values bound, ready for the next row.
bool StepOnce(CSqlStatement& statement) {
  // Failed is read between Step and Reset so that it reports this run; Reset lets InsertRows run
  // the same prepared statement again for the next row.
  statement.Step();
  const bool failed = statement.Failed();
  statement.Reset();
  return !failed;
}

// Missing values become NULL; count and amount in financial_rows are the only nullable columns of
// the row tables.
void BindOptional(CSqlStatement& statement, int index, const std::optional<int64_t>& value) {
  if (value) {
    statement.Bind(index, *value);
  } else {
    statement.BindNull(index);
  }
}

}  // namespace

// The version is the number of steps: step i (counting from 0) takes the schema from version i to
// i + 1, so appending a step raises the version by one.
int CSalesDatabase::CurrentSchemaVersion() { return static_cast<int>(std::size(kMigrations)); }

bool CSalesDatabase::Open(const std::string& address, std::string& error) {
  m_pDb = OpenSqlConnection(address, error);
  if (!m_pDb) return false;
  // When the settings or the migration fail, the address is put in front of the reason and the
  // connection is dropped, so a failed Open leaves m_pDb empty.
  if (!m_pDb->Execute(m_pDb->Settings(), error) || !Migrate(error)) {
    error = "database " + address + ": " + error;
    m_pDb.reset();
    return false;
  }
  return true;
}

int CSalesDatabase::SchemaVersion() {
  std::string error;
  // The error is discarded: a missing row or a failed prepare reads as version 0, which Migrate
  // treats as a new database that needs every step.
  auto query = m_pDb->Prepare("SELECT version FROM schema_version", error);
  return query && query->Step() ? static_cast<int>(query->Int(0)) : 0;
}

bool CSalesDatabase::Migrate(std::string& error) {
  // schema_version is created inside the same transaction, before it is read, so SchemaVersion
  // also works on a brand new database.
  const std::string start =
      std::string(m_pDb->BeginSchemaChange()) + "; CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL);";
  if (!m_pDb->Execute(start, error)) return false;
  int version = SchemaVersion();
  // A schema newer than this program knows is refused and the transaction rolled back, instead of
  // writing into tables of an unknown shape.
  if (version > CurrentSchemaVersion()) {
    m_pDb->Execute("ROLLBACK", error);
    error = "the database was written by a newer program (schema " + std::to_string(version) + ")";
    return false;
  }
  bool done = true;
  // version doubles as the index of the next step: at version 0 with one step, kMigrations[0] runs
  // and version becomes 1; the loop stops at the first step that fails.
  for (; done && version < CurrentSchemaVersion(); ++version)
    done = m_pDb->Execute(SchemaStep(kMigrations[version], m_pDb->KeyColumnType()), error);
  // The single version row is replaced by a delete and an insert, and COMMIT ends the transaction
  // in the same call.
  if (done)
    done = m_pDb->Execute("DELETE FROM schema_version; INSERT INTO schema_version VALUES (" +
                            std::to_string(version) + "); COMMIT;",
                        error);
  // On any failure the whole migration is undone; the rollback's own error goes to a throwaway
  // string so that error keeps the first reason.
  if (!done) {
    std::string ignored;
    m_pDb->Execute("ROLLBACK", ignored);
  }
  return done;
}

bool CSalesDatabase::RegisterId(const std::string& name, const std::string& folder, int64_t& id, std::string& error) {
  // The insert does nothing when a register of this name exists, and its folder is then not
  // updated; the select finds the id in both cases, so importing the same name twice gives the
  // same id.
  auto add = m_pDb->Prepare("INSERT INTO registers (name, folder) VALUES (?1, ?2) ON CONFLICT (name) DO NOTHING", error);
  auto find = m_pDb->Prepare("SELECT id FROM registers WHERE name = ?1", error);
  if (!add || !find) return false;
  add->Bind(1, name);
  add->Bind(2, folder);
  find->Bind(1, name);
  // The comma expression stores the connection's last error and returns false.
  if (!StepOnce(*add) || !find->Step()) return error = m_pDb->LastError(), false;
  id = find->Int(0);
  return true;
}

bool CSalesDatabase::HasReading(int64_t registerId, int kind, const std::string& contentHash, bool& found,
                                std::string& error) {
  auto find = m_pDb->Prepare("SELECT 1 FROM readings WHERE register_id = ?1 AND kind = ?2 AND content_hash = ?3", error);
  if (!find) return false;
  find->Bind(1, registerId);
  find->Bind(2, int64_t{kind});
  find->Bind(3, contentHash);
  // Step also gives false when it fails, so Failed tells "no such reading" apart from an error.
  found = find->Step();
  return !find->Failed() || (error = m_pDb->LastError(), false);
}

bool CSalesDatabase::AddReading(const Reading& reading, const ReportRows& rows, std::string& error) {
  // Everything below runs inside this transaction, so a reading is never left without its rows.
  if (!m_pDb->Execute(m_pDb->BeginWrite(), error)) return false;
  auto add = m_pDb->Prepare(
      "INSERT INTO readings (register_id, kind, kind_code, reading_time, reading_date, z_reset, content_hash, file_name) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) RETURNING id",
      error);
  int64_t readingId = 0;
  bool done = add != nullptr;
  if (done) {
    add->Bind(1, reading.registerId);
    add->Bind(2, int64_t{reading.kind});
    add->Bind(3, reading.kindCode);
    add->Bind(4, reading.time);
    // reading_date is the first ten characters of "YYYY-MM-DD HH:MM", the date alone; this is the
    // column the summary filter's date range compares.
    add->Bind(5, reading.time.substr(0, 10));
    add->Bind(6, int64_t{reading.zReset ? 1 : 0});
    add->Bind(7, reading.contentHash);
    add->Bind(8, reading.fileName);
    // RETURNING id makes the new reading's generated key the step's result row, read before the
    // statement is released.
    done = add->Step() || (error = m_pDb->LastError(), false);
    if (done) readingId = add->Int(0);
    // The insert statement is released before the rows are written and COMMIT runs, so it is no
    // longer open on the connection.
    add.reset();
  }
  // Short-circuit order: the rows go in only when the reading did, and COMMIT runs only when every
  // row did.
  done = done && InsertRows(readingId, rows, error) && m_pDb->Execute("COMMIT", error);
  if (!done) {
    std::string ignored;
    m_pDb->Execute("ROLLBACK", ignored);
  }
  return done;
}

bool CSalesDatabase::InsertRows(int64_t readingId, const ReportRows& rows, std::string& error) {
  auto financialStatement = m_pDb->Prepare("INSERT INTO financial_rows VALUES (?1, ?2, ?3, ?4, ?5)", error);
  auto departmentStatement = m_pDb->Prepare("INSERT INTO department_rows VALUES (?1, ?2, ?3, ?4, ?5, ?6)", error);
  auto pluStatement = m_pDb->Prepare("INSERT INTO plu_rows VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", error);
  auto clerkStatement = m_pDb->Prepare("INSERT INTO clerk_rows VALUES (?1, ?2, ?3, ?4, ?5)", error);
  auto hourStatement = m_pDb->Prepare("INSERT INTO hourly_rows VALUES (?1, ?2, ?3, ?4)", error);
  // All five statements are prepared before any row is written; a failed prepare returns false,
  // and AddReading then rolls the reading back.
  if (!financialStatement || !departmentStatement || !pluStatement || !clerkStatement || !hourStatement) return false;
  CSqlStatement& financial = *financialStatement;
  CSqlStatement& department = *departmentStatement;
  CSqlStatement& plu = *pluStatement;
  CSqlStatement& clerk = *clerkStatement;
  CSqlStatement& hour = *hourStatement;
  // The reading id is bound once per statement, and the loops below rely on it staying bound
  // across the Reset in StepOnce while they rebind the other parameters.
  for (CSqlStatement* statement : {&financial, &department, &plu, &clerk, &hour}) statement->Bind(1, readingId);
  bool done = true;
  for (const FinancialRow& row : rows.financial) {
    financial.Bind(2, int64_t{row.line});
    financial.Bind(3, row.caption);
    BindOptional(financial, 4, row.count);
    BindOptional(financial, 5, row.amount);
    // After the first failure `done && ...` skips every further step; the reason is taken from
    // LastError once, at the end.
    done = done && StepOnce(financial);
  }
  for (const DepartmentRow& row : rows.departments) {
    department.Bind(2, int64_t{row.department});
    department.Bind(3, row.name);
    department.Bind(4, int64_t{row.group});
    department.Bind(5, row.quantity);
    department.Bind(6, row.amount);
    done = done && StepOnce(department);
  }
  for (const PluRow& row : rows.plus) {
    plu.Bind(2, row.code);
    plu.Bind(3, row.name);
    plu.Bind(4, int64_t{row.department});
    plu.Bind(5, int64_t{row.group});
    plu.Bind(6, row.quantity);
    plu.Bind(7, row.amount);
    done = done && StepOnce(plu);
  }
  for (const ClerkRow& row : rows.clerks) {
    clerk.Bind(2, int64_t{row.clerk});
    clerk.Bind(3, row.name);
    clerk.Bind(4, row.count);
    clerk.Bind(5, row.amount);
    done = done && StepOnce(clerk);
  }
  for (const HourRow& row : rows.hours) {
    hour.Bind(2, int64_t{row.hour});
    hour.Bind(3, row.count);
    hour.Bind(4, row.amount);
    done = done && StepOnce(hour);
  }
  return done || (error = m_pDb->LastError(), false);
}

bool CSalesDatabase::Query(const std::string& select, const SummaryFilter& filter, std::vector<SummaryRow>& rows,
                           std::string& error) {
  // The select is appended to the WITH clause, so it must read from `counted`. ?1 and ?2 are the
  // inclusive dates, ?3 the register name, where empty means every register. A reading counts when
  // it is a Z reset, or when it is the latest X reading of its register and kind and its time is
  // later than the last Z reset of that pair; with a Z at 18:00 and X readings at 12:00 and 20:00,
  // the Z and the 20:00 X count. Without any Z, COALESCE compares with '', so the latest X counts.
  auto query = m_pDb->Prepare(kCountedReadings + select, error);
  if (!query) return false;
  query->Bind(1, filter.from);
  query->Bind(2, filter.to);
  query->Bind(3, filter.registerName);
  // rows is cleared only once the statement is ready, so a failed prepare leaves the caller's rows
  // as they were.
  rows.clear();
  while (query->Step()) {
    SummaryRow row;
    // Every column is read as text, whatever its type, and each row has ColumnCount entries.
    for (int column = 0; column < query->ColumnCount(); ++column) row.push_back(query->Text(column));
    rows.push_back(std::move(row));
  }
  // Step also ends the loop on failure, so Failed tells the end of the rows apart from an error.
  return !query->Failed() || (error = m_pDb->LastError(), false);
}
