/*
 * Checks a table's key field (its nSortField) row by row: it finds rows whose key bytes are all
 * zero yet hold text or a wide number, and keys that several rows share. It also copies a row and
 * later finds an identical row by searching outwards from a hint. Every check reads raw field
 * bytes through FieldValue and StorageSize. HasKey guards both key checks, so nSortField is a
 * valid field index before any row is read.
 */
#include "common/KeyedRecords.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "common/ValueFormat.h"

namespace {

bool HasRows(const stTable_t& table) { return RowsSize(table) > 0; }

bool HasKey(const stTable_t& table) {
  // A key needs rows and a sort field below both nFieldCount and MAX_TABLE_FIELDS. A negative
  // nSortField such as -1 means no key, and the callers then return empty lists.
  return HasRows(table) && table.nSortField >= 0 && table.nSortField < std::min(table.nFieldCount, MAX_TABLE_FIELDS);
}

std::vector<uint8_t> ValueBytes(const stTable_t& table, int row, int field) {
  const uint8_t* value = FieldValue(table, row, field);
  // A negative storage size is clamped to 0, which gives an empty vector instead of a reversed
  // range.
  return std::vector<uint8_t>(value, value + std::max(StorageSize(table.aFields[field]), 0));
}

bool IsZero(const std::vector<uint8_t>& bytes) {
  // An empty vector counts as zero, so a key field with no storage size makes every row look
  // unkeyed.
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte == 0; });
}

// An empty row keeps defaults in its narrow numbers (flags, links, tax and
// group numbers), so only its texts and its wide numbers (prices, amounts)
// tell whether someone filled it in.
bool HoldsNameOrAmount(const stTable_t& table, int row) {
  for (int field = 0; field < std::min(table.nFieldCount, MAX_TABLE_FIELDS); ++field) {
    if (field == table.nSortField) continue;
    const std::vector<uint8_t> bytes = ValueBytes(table, row, field);
    if ((table.aFields[field].uType & FT_STORAGE_MASK) == FT_TEXT) {
      // A text counts as filled only when it has a byte other than 0 or a blank, so a text padded
      // with spaces reads as empty.
      if (std::any_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte != 0 && byte != ' '; })) return true;
    } else if (bytes.size() >= 4 && !IsZero(bytes)) {
      // Numbers narrower than 4 bytes are ignored whatever they hold; a field of 4 or more bytes
      // counts as soon as any byte is non-zero.
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<int> UnkeyedRowsWithData(const stTable_t& table) {
  std::vector<int> rows;
  if (!HasKey(table)) return rows;
  // Rows are visited in order, so the result is ascending.
  for (int row = 0; row < table.nRecordCount; ++row)
    if (IsZero(ValueBytes(table, row, table.nSortField)) && HoldsNameOrAmount(table, row)) rows.push_back(row);
  return rows;
}

std::vector<DuplicateKey> DuplicateKeys(const stTable_t& table) {
  std::vector<DuplicateKey> duplicates;
  if (!HasKey(table)) return duplicates;
  // The map groups rows by raw key bytes. keysInOrder records each key's first appearance, because
  // the map itself orders keys by byte value.
  std::map<std::vector<uint8_t>, std::vector<int>> rowsOfKey;
  std::vector<std::vector<uint8_t>> keysInOrder;
  for (int row = 0; row < table.nRecordCount; ++row) {
    std::vector<uint8_t> key = ValueBytes(table, row, table.nSortField);
    // Zero keys belong to unkeyed rows and are not duplicates of one another.
    if (IsZero(key)) continue;
    std::vector<int>& rows = rowsOfKey[key];
    // The list is empty only when a key is first seen, so each key enters keysInOrder once.
    if (rows.empty()) keysInOrder.push_back(key);
    rows.push_back(row);
  }
  for (const std::vector<uint8_t>& key : keysInOrder) {
    const std::vector<int>& rows = rowsOfKey[key];
    if (rows.size() < 2) continue;
    DuplicateKey duplicate;
    // All rows in the group hold the same key bytes, so formatting the first row's value gives the
    // grid text for all of them.
    FormatValue(FieldValue(table, rows.front(), table.nSortField), duplicate.strKey, table.aFields[table.nSortField]);
    duplicate.lstRows = rows;
    duplicates.push_back(std::move(duplicate));
  }
  return duplicates;
}

std::vector<uint8_t> RecordBytes(const stTable_t& table, int row) {
  if (!HasRows(table) || row < 0 || row >= table.nRecordCount) return {};
  // Multiplying in size_t keeps row × record size from overflowing int.
  const uint8_t* start = table.pRows + static_cast<size_t>(row) * static_cast<size_t>(table.nRecordSize);
  return std::vector<uint8_t>(start, start + table.nRecordSize);
}

int FindRecord(const stTable_t& table, const std::vector<uint8_t>& record, int near) {
  // A record of another size can never match, and this check also keeps memcmp within one row.
  if (!HasRows(table) || record.size() != static_cast<size_t>(table.nRecordSize)) return -1;
  // Out-of-range rows simply fail, so the outward search may step past either end of the table.
  const auto holds = [&](int row) {
    return row >= 0 && row < table.nRecordCount &&
           std::memcmp(table.pRows + static_cast<size_t>(row) * record.size(), record.data(), record.size()) == 0;
  };
  // Clamping moves a hint past the end onto the last row, and a negative hint onto row 0.
  near = std::clamp(near, 0, table.nRecordCount - 1);
  // Outwards from `near`: the rows below and above it in turn.
  for (int distance = 0; distance < table.nRecordCount; ++distance) {
    // The higher row is tried first at each distance. For example, with near 5 and copies at rows
    // 4 and 6, row 6 is returned.
    if (holds(near + distance)) return near + distance;
    if (distance > 0 && holds(near - distance)) return near - distance;
  }
  return -1;
}
