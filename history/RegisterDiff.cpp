/*
 * Compares two register files field by field by loading each in turn into the caller's CEcrData
 * object, which LoadAs points at the compared file and then restores. Each load's tables are
 * copied into snapshots, tables are matched by position, and records are paired by key or by
 * place. Every field whose shown text differs becomes a field difference, and each table counts
 * its changed, added and removed records. Byte offsets are listed only when the files differ yet
 * no field does. EditsKeptAcrossLoads captures the object's rows and three flags, and on
 * destruction reloads the object and writes them back.
 */
#include "history/RegisterDiff.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <map>

#include "common/CaptionCell.h"
#include "common/ValueFormat.h"
#include "platform/FileSystem.h"

namespace history {

namespace {

// The listed offsets tell where to look; a whole damaged file would flood the output.
constexpr size_t kMaxListedOffsets = 64;

// A loaded table with its own copy of the rows, so a second load does not overwrite them.
struct TableSnapshot {
  int nIndex;  // in the data object
  stTable_t table;
  std::vector<uint8_t> rows;
};

bool LoadAs(CEcrData& data, const std::wstring& path, std::vector<TableSnapshot>& tables) {
  // The object's own file name and folder are saved and put back after the load, whether or not it
  // succeeded.
  const std::wstring file = data.m_strFile;
  const std::wstring folder = data.m_strFolder;
  data.m_strFile = platform::FileNameOf(path);
  const std::wstring from = platform::FolderOf(path);
  // A path with no folder part loads from "."; Load reports success with a nonzero value.
  const bool loaded = data.Load((from.empty() ? std::wstring(L".") : from).c_str()) != 0;
  data.m_strFile = file;
  data.m_strFolder = folder;
  if (!loaded) return false;
  for (int t = 0; t < data.GetTableCount(); ++t) {
    const stTable_t* table = data.GetTable(t);
    if (!table) continue;
    tables.push_back({t, *table, RowBytes(*table)});
  }
  // A copied table's pRows still points at the data object's buffers, which the next load reuses.
  // It is aimed at the snapshot's own rows once the vector holds its final elements, or set to
  // null when there are none.
  for (TableSnapshot& snapshot : tables) snapshot.table.pRows = snapshot.rows.empty() ? nullptr : snapshot.rows.data();
  return true;
}

std::wstring Caption(uint32_t id, const wchar_t* fallback) {
  return CaptionTextOr(WND_TABLE_CAPTIONS, static_cast<int32_t>(id), fallback);
}

std::wstring FieldName(const stTable_t& table, int field) {
  return Caption(table.aFields[field].uId, table.aFields[field].szCaption);
}

std::wstring Shown(const stTable_t& table, int record, int field) {
  std::wstring text;
  FormatValue(FieldValue(table, record, field), text, table.aFields[field]);
  return text;
}

const uint8_t* RowStart(const stTable_t& table, int record) {
  return table.pRows + static_cast<size_t>(record) * table.nRecordSize;
}

bool BytesZero(const uint8_t* bytes, size_t size) {
  return std::all_of(bytes, bytes + size, [](uint8_t byte) { return byte == 0; });
}

// A keyed table's record is empty when its key is 0 (packed digits, two to a
// byte); another table's record when all its bytes are.
bool RecordEmpty(const stTable_t& table, int record) {
  if (table.nSortField >= 0) {
    // Example: a key of width 5 takes (5+1)/2 = 3 bytes; a width of 0 still checks 1 byte.
    const size_t keyBytes = static_cast<size_t>(std::max(1, (table.aFields[table.nSortField].nWidth + 1) / 2));
    return BytesZero(FieldValue(table, record, table.nSortField), keyBytes);
  }
  return BytesZero(RowStart(table, record), static_cast<size_t>(table.nRecordSize));
}

bool SameRow(const stTable_t& a, int rowA, const stTable_t& b, int rowB) {
  // Rows of different record sizes never count as the same.
  return a.nRecordSize == b.nRecordSize &&
         std::memcmp(RowStart(a, rowA), RowStart(b, rowB), static_cast<size_t>(a.nRecordSize)) == 0;
}

struct RecordPair {
  int nOld = -1;  // -1: the record was added
  int nNew = -1;  // -1: the record was removed
};

// Whether every record of a keyed table kept its key and place: then
// pairing by place is pairing by key, found on raw bytes without formatting
// a key (the usual case, values edited).
bool KeysInPlace(const stTable_t& before, const stTable_t& after) {
  // Place pairing is trusted only when counts and sizes match and every record has the same
  // emptiness and the same raw key bytes in both files.
  if (before.nRecordCount != after.nRecordCount || before.nRecordSize != after.nRecordSize) return false;
  const int key = after.nSortField;
  const size_t keySize = static_cast<size_t>(std::max(0, StorageSize(after.aFields[key])));
  for (int record = 0; record < after.nRecordCount; ++record) {
    const bool empty = RecordEmpty(before, record);
    if (empty != RecordEmpty(after, record)) return false;
    if (!empty && std::memcmp(FieldValue(before, record, key), FieldValue(after, record, key), keySize) != 0)
      return false;
  }
  return true;
}

// A keyed table is sorted on saving, so its records are paired by key: a new
// PLU moves the others down without changing them. Other tables pair by row.
std::vector<RecordPair> PairRecords(const stTable_t& before, const stTable_t& after) {
  std::vector<RecordPair> pairs;
  // The sort-field comparison comes before KeysInPlace, which relies on both tables sharing one
  // sort field.
  if (after.nSortField < 0 || before.nSortField != after.nSortField || KeysInPlace(before, after)) {
    // Place pairing gives -1 for an empty record on either side; two empty records make a pair
    // that CompareTable skips.
    for (int record = 0; record < std::min(before.nRecordCount, after.nRecordCount); ++record)
      pairs.push_back({RecordEmpty(before, record) ? -1 : record, RecordEmpty(after, record) ? -1 : record});
    return pairs;
  }
  std::map<std::wstring, int> oldRows;
  for (int record = 0; record < before.nRecordCount; ++record)
    if (!RecordEmpty(before, record)) oldRows[Shown(before, record, before.nSortField)] = record;
  for (int record = 0; record < after.nRecordCount; ++record) {
    if (RecordEmpty(after, record)) continue;
    auto match = oldRows.find(Shown(after, record, after.nSortField));
    if (match == oldRows.end()) {
      pairs.push_back({-1, record});
    } else {
      pairs.push_back({match->second, record});
      oldRows.erase(match);
    }
  }
  // Old keys that no new record claimed are removed records, listed last in key-text order.
  // Example: old keys 10, 20, 30 and new keys 10, 15, 20 give 15 added and 30 removed.
  for (const auto& removed : oldRows) pairs.push_back({removed.second, -1});
  return pairs;
}

void CompareTable(const TableSnapshot& before, const TableSnapshot& after, RegisterComparison& result) {
  if (before.rows.empty() || after.rows.empty()) return;
  const stTable_t& table = after.table;
  TableChanges changes;
  changes.nTable = after.nIndex;
  changes.strTable = TableName(table);
  for (const RecordPair& pair : PairRecords(before.table, table)) {
    if (pair.nOld < 0 && pair.nNew < 0) continue;
    // Byte-identical rows are skipped before any formatting.
    if (pair.nOld >= 0 && pair.nNew >= 0 && SameRow(before.table, pair.nOld, table, pair.nNew)) continue;
    bool changed = false;
    // A removed record is numbered by its old position, any other by its new one.
    RecordDifference record{after.nIndex, pair.nNew < 0 ? pair.nOld : pair.nNew, {}, {}};
    record.oldTexts.reserve(static_cast<size_t>(table.nFieldCount));
    record.newTexts.reserve(static_cast<size_t>(table.nFieldCount));
    for (int field = 0; field < table.nFieldCount; ++field) {
      // The missing side of an added or removed record shows as empty text, so each of its
      // non-empty fields is listed.
      record.oldTexts.push_back(pair.nOld < 0 ? L"" : Shown(before.table, pair.nOld, field));
      record.newTexts.push_back(pair.nNew < 0 ? L"" : Shown(table, pair.nNew, field));
      // Fields are compared as shown, so a byte change that formats the same is no field
      // difference and does not count the record as changed.
      if (record.oldTexts.back() == record.newTexts.back()) continue;
      changed = true;
      result.fields.push_back({changes.strTable, record.nRecord, FieldName(table, field), record.oldTexts.back(),
                               record.newTexts.back()});
    }
    if (changed) result.records.push_back(std::move(record));
    // Added and removed records are counted even when none of their fields has text; changed
    // records only when a shown field differs.
    if (pair.nOld < 0) ++changes.nAdded;
    else if (pair.nNew < 0) ++changes.nRemoved;
    else if (changed) ++changes.nChanged;
  }
  if (!changes.nChanged && !changes.nAdded && !changes.nRemoved) return;
  for (int field = 0; field < table.nFieldCount; ++field) changes.fieldNames.push_back(FieldName(table, field));
  result.tables.push_back(changes);
}

void CompareBytes(const std::wstring& oldPath, const std::wstring& newPath, RegisterComparison& result) {
  std::vector<uint8_t> a, b;
  platform::ReadFileBytes(oldPath, a);
  platform::ReadFileBytes(newPath, b);
  result.bSameBytes = a == b;
  // Offsets are listed only when no field difference was found, as a hint to where the files
  // differ.
  if (result.bSameBytes || !result.fields.empty()) return;
  const size_t length = std::max(a.size(), b.size());
  // Bytes past the end of the shorter file count as differing. Example: files of 10 and 12 bytes
  // that differ at 3 list 3, 10 and 11, and no more than kMaxListedOffsets are listed.
  for (size_t i = 0; i < length && result.otherOffsets.size() < kMaxListedOffsets; ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) result.otherOffsets.push_back(i);
}

}  // namespace

CompareOutcome CompareRegisterFiles(CEcrData& data, const std::wstring& oldPath, const std::wstring& newPath,
                                    RegisterComparison& result) {
  // The result is reset, so a failed load returns an empty comparison.
  result = RegisterComparison();
  std::vector<TableSnapshot> before, after;
  if (!LoadAs(data, oldPath, before)) return COMPARE_OLD_UNLOADABLE;
  if (!LoadAs(data, newPath, after)) return COMPARE_NEW_UNLOADABLE;
  // Snapshots are matched by position, up to the shorter list.
  for (size_t t = 0; t < before.size() && t < after.size(); ++t) CompareTable(before[t], after[t], result);
  CompareBytes(oldPath, newPath, result);
  return COMPARE_DONE;
}

EditsKeptAcrossLoads::EditsKeptAcrossLoads(CEcrData& data)
    : m_data(data), m_bLoaded(data.m_bLoaded), m_bExists(data.m_bExists), m_nChanges(data.m_nChanges) {
  for (int t = 0; t < data.GetTableCount(); ++t) {
    const stTable_t* table = data.GetTable(t);
    // A missing table keeps an empty entry, so positions still match GetTable's indices in the
    // destructor.
    m_tables.push_back(table ? KeptRows{table->nRecordCount, RowBytes(*table)} : KeptRows{0, {}});
  }
}

EditsKeptAcrossLoads::~EditsKeptAcrossLoads() {
  // Parts of the file no field shows come back from the file itself.
  m_data.Load(nullptr);
  for (size_t t = 0; t < m_tables.size(); ++t) {
    stTable_t* table = m_data.GetTable(static_cast<int>(t));
    if (!table) continue;
    table->nRecordCount = m_tables[t].nRecordCount;
    if (table->pRows) std::copy(m_tables[t].bytes.begin(), m_tables[t].bytes.end(), table->pRows);
  }
  // The flags are set after the load, so the values saved in the constructor are the ones that
  // stay.
  m_data.m_bLoaded = m_bLoaded;
  m_data.m_bExists = m_bExists;
  m_data.m_nChanges = m_nChanges;
}

std::wstring TableName(const stTable_t& table) { return Caption(table.uId, table.szCaption); }

std::vector<std::wstring> DescribeDifferences(const RegisterComparison& result) {
  std::vector<std::wstring> lines;
  for (const FieldDifference& d : result.fields)
    lines.push_back(d.strTable + L"\t" + std::to_wstring(d.nRecord) + L"\t" + d.strField + L"\t" + d.strOld + L"\t" +
                    d.strNew);
  for (size_t offset : result.otherOffsets) {
    wchar_t text[48];
    // Example: offset 26 gives "byte\t0x1A\tno field shows it".
    std::swprintf(text, 48, L"byte\t0x%zX\tno field shows it", offset);
    lines.push_back(text);
  }
  return lines;
}

std::wstring SummarizeChanges(const RegisterComparison& result) {
  // With no table counted, the byte comparison tells "no change" apart from a change that no field
  // shows.
  if (result.tables.empty()) return result.bSameBytes ? L"no change" : L"bytes changed that no field shows";
  std::wstring text;
  for (const TableChanges& table : result.tables) {
    std::wstring parts;
    // Only a table's first count says "record" or "records". Example: 2 changed and 1 added give
    // "T: 2 records changed, 1 added", and tables are joined by "; ".
    auto add = [&](int count, const wchar_t* word) {
      if (!count) return;
      parts += (parts.empty() ? L"" : L", ") + std::to_wstring(count) +
               (parts.empty() ? (count == 1 ? L" record " : L" records ") : L" ") + word;
    };
    add(table.nChanged, L"changed");
    add(table.nAdded, L"added");
    add(table.nRemoved, L"removed");
    text += (text.empty() ? L"" : L"; ") + table.strTable + L": " + parts;
  }
  return text;
}

}  // namespace history
