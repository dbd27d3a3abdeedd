/*
 * Moves register-file bytes between a fixed-size image and table rows. ReadImage fills the image
 * from the file, CopyIn spreads each record into row fields following a layout's placement runs,
 * CopyOut writes the fields back into the same image, and WriteImage saves it.
 */
#include "model_library/data/SettingsRam.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "common/ValueFormat.h"

namespace {

// Calls visit(field, image byte offset within the record, bit or WHOLE_VALUES)
// for every field the runs place.
template <typename Visit>
void ForEachPlace(const stTable_t& table, const CopiedLayout& layout, Visit visit) {
  for (int i = 0; i < layout.nRunCount; ++i) {
    const PlaceRun& run = layout.pRuns[i];
    int offset = run.nOffset;
    for (int k = 0; k < run.nCount; ++k) {
      int field = run.nFirstField + k;
      if (run.nFirstBit == WHOLE_VALUES) {
        visit(field, offset, WHOLE_VALUES);
        // Whole-value runs place fields back to back, each field starting where the previous
        // field's storage size ends.
        offset += StorageSize(table.aFields[field]);
      } else {
        // Bit runs count bits from nOffset, so bit 10 lands in byte nOffset + 1, bit 2.
        int bit = run.nFirstBit + k;
        visit(field, run.nOffset + bit / 8, bit % 8);
      }
    }
  }
}

}  // namespace

bool CSettingsRam::ReadImage(const wchar_t* folder, uint8_t* image, size_t size) {
  std::vector<uint8_t> bytes;
  if (!BeginLoad(folder) || !ReadRegisterFile(bytes, size)) return false;
  // Zeroing first means a file shorter than size leaves the remaining image bytes at zero.
  std::memset(image, 0, size);
  std::copy(bytes.begin(), bytes.end(), image);
  // m_bLoaded is 1 only when the file length matches size exactly.
  m_bLoaded = bytes.size() == size ? 1 : 0;
  return true;
}

int CSettingsRam::WriteImage(const wchar_t* folder, const uint8_t* image, size_t size) {
  return WriteRegisterFile(folder, std::vector<uint8_t>(image, image + size));
}

void CSettingsRam::CopyIn(stTable_t& table, const CopiedLayout& layout, const uint8_t* image) {
  for (int row = 0; row < table.nRecordCount; ++row) {
    const uint8_t* record = image + layout.nBase + row * layout.nStride;
    ForEachPlace(table, layout, [&](int field, int offset, int bit) {
      uint8_t* value = FieldValue(table, row, field);
      if (bit == WHOLE_VALUES)
        std::memcpy(value, record + offset, StorageSize(table.aFields[field]));
      else
        *value = (record[offset] >> bit) & 1;
    });
  }
}

void CSettingsRam::CopyOut(const stTable_t& table, const CopiedLayout& layout, uint8_t* image) {
  for (int row = 0; row < table.nRecordCount; ++row) {
    uint8_t* record = image + layout.nBase + row * layout.nStride;
    ForEachPlace(table, layout, [&](int field, int offset, int bit) {
      const uint8_t* value = FieldValue(table, row, field);
      if (bit == WHOLE_VALUES) {
        std::memcpy(record + offset, value, StorageSize(table.aFields[field]));
      } else {
        // Only this field's bit is changed, so other bits that share the byte keep the values read
        // into the image.
        uint8_t mask = static_cast<uint8_t>(1u << bit);
        record[offset] = *value ? (record[offset] | mask) : (record[offset] & ~mask);
      }
    });
  }
}

// Always returns 0, so a check can end with return Refuse(...).
int CSettingsRam::Refuse(CheckReq* request, const std::wstring& message) {
  if (request && request->pstrMessage) *request->pstrMessage = message;
  return 0;
}

// The row must lie within the table's record count as well as match table and field.
bool CSettingsRam::IsFieldOf(const CheckReq* request, const stTable_t& table, int field) {
  return request->pTable == &table && request->nField == field && request->nRow >= 0 &&
         request->nRow < table.nRecordCount;
}
