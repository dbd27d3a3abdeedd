#include "history/RegisterDiff.h"

#include <algorithm>

#include "common/CaptionCell.h"
#include "common/ValueFormat.h"
#include "platform/FileSystem.h"

namespace history {

namespace {

// The listed offsets tell where to look; a whole damaged file would flood the output.
constexpr size_t kMaxListedOffsets = 64;

// A loaded table with its own copy of the rows, so a second load does not overwrite them.
struct TableSnapshot {
  stTable_t table;
  std::vector<uint8_t> rows;
};

bool LoadAs(CEcrData& data, const std::wstring& path, std::vector<TableSnapshot>& tables) {
  const std::wstring file = data.m_strFile;
  const std::wstring folder = data.m_strFolder;
  data.m_strFile = platform::FileNameOf(path);
  const std::wstring from = platform::FolderOf(path);
  const bool loaded = data.Load((from.empty() ? std::wstring(L".") : from).c_str()) != 0;
  data.m_strFile = file;
  data.m_strFolder = folder;
  if (!loaded) return false;
  for (int t = 0; t < data.GetTableCount(); ++t) {
    const stTable_t* table = data.GetTable(t);
    if (!table) continue;
    TableSnapshot snapshot{*table, {}};
    if (table->pRows && table->nRecordSize > 0)
      snapshot.rows.assign(table->pRows, table->pRows + static_cast<size_t>(table->nRecordCount) * table->nRecordSize);
    tables.push_back(std::move(snapshot));
  }
  for (TableSnapshot& snapshot : tables) snapshot.table.pRows = snapshot.rows.empty() ? nullptr : snapshot.rows.data();
  return true;
}

bool RecordEmpty(const TableSnapshot& snapshot, int record) {
  const uint8_t* row = snapshot.rows.data() + static_cast<size_t>(record) * snapshot.table.nRecordSize;
  return std::all_of(row, row + snapshot.table.nRecordSize, [](uint8_t byte) { return byte == 0; });
}

std::wstring Caption(uint32_t id, const wchar_t* fallback) {
  return CaptionTextOr(WND_TABLE_CAPTIONS, static_cast<int32_t>(id), fallback);
}

std::wstring Shown(const stTable_t& table, int record, int field) {
  std::wstring text;
  FormatValue(FieldValue(table, record, field), text, table.aFields[field]);
  return text;
}

void CompareTable(const TableSnapshot& before, const TableSnapshot& after, RegisterComparison& result) {
  const stTable_t& table = after.table;
  TableChanges changes;
  changes.strTable = Caption(table.uId, table.szCaption);
  const int records = std::min(before.table.nRecordCount, table.nRecordCount);
  for (int record = 0; record < records && !after.rows.empty() && !before.rows.empty(); ++record) {
    bool changed = false;
    for (int field = 0; field < table.nFieldCount; ++field) {
      const std::wstring oldText = Shown(before.table, record, field), newText = Shown(table, record, field);
      if (oldText == newText) continue;
      changed = true;
      result.fields.push_back({changes.strTable, record, Caption(table.aFields[field].uId, table.aFields[field].szCaption),
                               oldText, newText});
    }
    if (!changed) continue;
    if (RecordEmpty(before, record)) ++changes.nAdded;
    else if (RecordEmpty(after, record)) ++changes.nRemoved;
    else ++changes.nChanged;
  }
  if (changes.nChanged || changes.nAdded || changes.nRemoved) result.tables.push_back(changes);
}

void CompareBytes(const std::wstring& oldPath, const std::wstring& newPath, RegisterComparison& result) {
  std::vector<uint8_t> a, b;
  platform::ReadFileBytes(oldPath, a);
  platform::ReadFileBytes(newPath, b);
  result.bSameBytes = a == b;
  if (result.bSameBytes || !result.fields.empty()) return;
  const size_t length = std::max(a.size(), b.size());
  for (size_t i = 0; i < length && result.otherOffsets.size() < kMaxListedOffsets; ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) result.otherOffsets.push_back(i);
}

}  // namespace

CompareOutcome CompareRegisterFiles(CEcrData& data, const std::wstring& oldPath, const std::wstring& newPath,
                                    RegisterComparison& result) {
  result = RegisterComparison();
  std::vector<TableSnapshot> before, after;
  if (!LoadAs(data, oldPath, before)) return COMPARE_OLD_UNLOADABLE;
  if (!LoadAs(data, newPath, after)) return COMPARE_NEW_UNLOADABLE;
  for (size_t t = 0; t < before.size() && t < after.size(); ++t) CompareTable(before[t], after[t], result);
  CompareBytes(oldPath, newPath, result);
  return COMPARE_DONE;
}

std::wstring SummarizeChanges(const RegisterComparison& result) {
  if (result.tables.empty()) return result.bSameBytes ? L"no change" : L"bytes changed that no field shows";
  std::wstring text;
  for (const TableChanges& table : result.tables) {
    std::wstring parts;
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
