#include "sales/SalesDatabase.h"

#include <iterator>

namespace {

// Each step takes the schema from the version before it to its own number.
const char* const kMigrations[] = {
    // 1: registers, readings and the rows of the five sales reports.
    R"(
CREATE TABLE registers (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  folder TEXT NOT NULL
);
CREATE TABLE readings (
  id INTEGER PRIMARY KEY,
  register_id INTEGER NOT NULL REFERENCES registers(id),
  kind INTEGER NOT NULL,
  kind_code TEXT NOT NULL,
  reading_time TEXT NOT NULL,
  reading_date TEXT NOT NULL,
  z_reset INTEGER NOT NULL,
  content_hash TEXT NOT NULL,
  file_name TEXT NOT NULL,
  UNIQUE (register_id, kind, content_hash)
);
CREATE INDEX readings_by_date ON readings (reading_date);
CREATE INDEX readings_by_kind ON readings (register_id, kind, z_reset, reading_time);
CREATE TABLE financial_rows (
  reading_id INTEGER NOT NULL REFERENCES readings(id),
  line INTEGER NOT NULL,
  caption TEXT NOT NULL,
  count INTEGER,
  amount INTEGER,
  PRIMARY KEY (reading_id, line)
);
CREATE TABLE department_rows (
  reading_id INTEGER NOT NULL REFERENCES readings(id),
  department INTEGER NOT NULL,
  name TEXT NOT NULL,
  group_number INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  amount INTEGER NOT NULL
);
CREATE INDEX department_rows_by_reading ON department_rows (reading_id);
CREATE TABLE plu_rows (
  reading_id INTEGER NOT NULL REFERENCES readings(id),
  code INTEGER NOT NULL,
  name TEXT NOT NULL,
  department INTEGER NOT NULL,
  group_number INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  amount INTEGER NOT NULL
);
CREATE INDEX plu_rows_by_reading ON plu_rows (reading_id);
CREATE TABLE clerk_rows (
  reading_id INTEGER NOT NULL REFERENCES readings(id),
  clerk INTEGER NOT NULL,
  name TEXT NOT NULL,
  count INTEGER NOT NULL,
  amount INTEGER NOT NULL
);
CREATE INDEX clerk_rows_by_reading ON clerk_rows (reading_id);
CREATE TABLE hourly_rows (
  reading_id INTEGER NOT NULL REFERENCES readings(id),
  hour INTEGER NOT NULL,
  count INTEGER NOT NULL,
  amount INTEGER NOT NULL
);
CREATE INDEX hourly_rows_by_reading ON hourly_rows (reading_id);
)",
};

// The readings a summary counts (see SummaryFilter).
const char kCountedReadings[] = R"(
WITH counted AS (
  SELECT r.id, r.register_id, r.reading_date
  FROM readings r JOIN registers g ON g.id = r.register_id
  WHERE r.reading_date BETWEEN ?1 AND ?2 AND (?3 = '' OR g.name = ?3)
    AND (r.z_reset = 1 OR (
      r.id = (SELECT x.id FROM readings x WHERE x.register_id = r.register_id AND x.kind = r.kind AND x.z_reset = 0
              ORDER BY x.reading_time DESC, x.id DESC LIMIT 1)
      AND r.reading_time > COALESCE((SELECT MAX(z.reading_time) FROM readings z
                                     WHERE z.register_id = r.register_id AND z.kind = r.kind AND z.z_reset = 1), '')))
)
)";

// Runs a prepared insert once with the values bound, ready for the next row.
bool StepOnce(CSqliteStatement& statement) {
  statement.Step();
  const bool failed = statement.Failed();
  statement.Reset();
  return !failed;
}

void BindOptional(CSqliteStatement& statement, int index, const std::optional<int64_t>& value) {
  if (value) {
    statement.Bind(index, *value);
  } else {
    statement.BindNull(index);
  }
}

}  // namespace

int CSalesDatabase::CurrentSchemaVersion() { return static_cast<int>(std::size(kMigrations)); }

bool CSalesDatabase::Open(const std::string& path, std::string& error) {
  if (!m_db.Open(path, error)) return false;
  // Write-ahead logging: each file's transaction commits without waiting
  // for the disk, and a crash still leaves every committed file whole.
  if (!m_db.Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;", error) ||
      !Migrate(error)) {
    error = "database " + path + ": " + error;
    return false;
  }
  return true;
}

int CSalesDatabase::SchemaVersion() {
  std::string error;
  CSqliteStatement query = m_db.Prepare("SELECT version FROM schema_version", error);
  return query.IsValid() && query.Step() ? static_cast<int>(query.Int(0)) : 0;
}

bool CSalesDatabase::Migrate(std::string& error) {
  if (!m_db.Execute("BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL);", error))
    return false;
  int version = SchemaVersion();
  if (version > CurrentSchemaVersion()) {
    m_db.Execute("ROLLBACK", error);
    error = "the database was written by a newer program (schema " + std::to_string(version) + ")";
    return false;
  }
  bool done = true;
  for (; done && version < CurrentSchemaVersion(); ++version) done = m_db.Execute(kMigrations[version], error);
  if (done)
    done = m_db.Execute("DELETE FROM schema_version; INSERT INTO schema_version VALUES (" +
                            std::to_string(version) + "); COMMIT;",
                        error);
  if (!done) {
    std::string ignored;
    m_db.Execute("ROLLBACK", ignored);
  }
  return done;
}

bool CSalesDatabase::RegisterId(const std::string& name, const std::string& folder, int64_t& id, std::string& error) {
  CSqliteStatement add = m_db.Prepare("INSERT OR IGNORE INTO registers (name, folder) VALUES (?1, ?2)", error);
  CSqliteStatement find = m_db.Prepare("SELECT id FROM registers WHERE name = ?1", error);
  if (!add.IsValid() || !find.IsValid()) return false;
  add.Bind(1, name);
  add.Bind(2, folder);
  find.Bind(1, name);
  if (!StepOnce(add) || !find.Step()) return error = m_db.LastError(), false;
  id = find.Int(0);
  return true;
}

bool CSalesDatabase::HasReading(int64_t registerId, int kind, const std::string& contentHash, bool& found,
                                std::string& error) {
  CSqliteStatement find =
      m_db.Prepare("SELECT 1 FROM readings WHERE register_id = ?1 AND kind = ?2 AND content_hash = ?3", error);
  if (!find.IsValid()) return false;
  find.Bind(1, registerId);
  find.Bind(2, int64_t{kind});
  find.Bind(3, contentHash);
  found = find.Step();
  return !find.Failed() || (error = m_db.LastError(), false);
}

bool CSalesDatabase::AddReading(const Reading& reading, const ReportRows& rows, std::string& error) {
  if (!m_db.Execute("BEGIN IMMEDIATE", error)) return false;
  CSqliteStatement add = m_db.Prepare(
      "INSERT INTO readings (register_id, kind, kind_code, reading_time, reading_date, z_reset, content_hash, file_name) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
      error);
  bool done = add.IsValid();
  if (done) {
    add.Bind(1, reading.registerId);
    add.Bind(2, int64_t{reading.kind});
    add.Bind(3, reading.kindCode);
    add.Bind(4, reading.time);
    add.Bind(5, reading.time.substr(0, 10));
    add.Bind(6, int64_t{reading.zReset ? 1 : 0});
    add.Bind(7, reading.contentHash);
    add.Bind(8, reading.fileName);
    done = StepOnce(add) || (error = m_db.LastError(), false);
  }
  done = done && InsertRows(m_db.LastInsertId(), rows, error) && m_db.Execute("COMMIT", error);
  if (!done) {
    std::string ignored;
    m_db.Execute("ROLLBACK", ignored);
  }
  return done;
}

bool CSalesDatabase::InsertRows(int64_t readingId, const ReportRows& rows, std::string& error) {
  CSqliteStatement financial = m_db.Prepare("INSERT INTO financial_rows VALUES (?1, ?2, ?3, ?4, ?5)", error);
  CSqliteStatement department = m_db.Prepare("INSERT INTO department_rows VALUES (?1, ?2, ?3, ?4, ?5, ?6)", error);
  CSqliteStatement plu = m_db.Prepare("INSERT INTO plu_rows VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", error);
  CSqliteStatement clerk = m_db.Prepare("INSERT INTO clerk_rows VALUES (?1, ?2, ?3, ?4, ?5)", error);
  CSqliteStatement hour = m_db.Prepare("INSERT INTO hourly_rows VALUES (?1, ?2, ?3, ?4)", error);
  if (!financial.IsValid() || !department.IsValid() || !plu.IsValid() || !clerk.IsValid() || !hour.IsValid())
    return false;
  for (CSqliteStatement* statement : {&financial, &department, &plu, &clerk, &hour}) statement->Bind(1, readingId);
  bool done = true;
  for (const FinancialRow& row : rows.financial) {
    financial.Bind(2, int64_t{row.line});
    financial.Bind(3, row.caption);
    BindOptional(financial, 4, row.count);
    BindOptional(financial, 5, row.amount);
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
  return done || (error = m_db.LastError(), false);
}

bool CSalesDatabase::Query(const std::string& select, const SummaryFilter& filter, std::vector<SummaryRow>& rows,
                           std::string& error) {
  CSqliteStatement query = m_db.Prepare(kCountedReadings + select, error);
  if (!query.IsValid()) return false;
  query.Bind(1, filter.from);
  query.Bind(2, filter.to);
  query.Bind(3, filter.registerName);
  rows.clear();
  while (query.Step()) {
    SummaryRow row;
    for (int column = 0; column < query.ColumnCount(); ++column) row.push_back(query.Text(column));
    rows.push_back(std::move(row));
  }
  return !query.Failed() || (error = m_db.LastError(), false);
}
