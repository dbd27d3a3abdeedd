// Records of a table that are kept by a key field (the table's sort field,
// such as the PLU code): which rows a save leaves out for want of a key,
// which keys more than one row holds, and where a record went after the rows
// were sorted. The table editor names these rows to the user.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model_library/contract/EcrData.h"

// Rows (0-based, ascending) whose key is 0 although they hold a name or an
// amount: a save counts them as empty and does not write them. Empty for a
// table without a key field or without rows.
std::vector<int> UnkeyedRowsWithData(const stTable_t& table);

// A non-zero key that several rows hold.
struct DuplicateKey {
  std::wstring strKey;      // as the grid shows it
  std::vector<int> lstRows;  // 0-based, ascending
};
// In the order of each key's first row.
std::vector<DuplicateKey> DuplicateKeys(const stTable_t& table);

// The bytes of one row; empty when the table has no such row.
std::vector<uint8_t> RecordBytes(const stTable_t& table, int row);
// The row that holds exactly `record`, the nearest to `near` when several
// do; -1 when none does.
int FindRecord(const stTable_t& table, const std::vector<uint8_t>& record, int near);
