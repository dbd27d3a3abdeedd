#include "model_library/contract/EcrCsv.h"

#include <algorithm>
#include <cwchar>

#include "common/CaptionCell.h"
#include "model_library/contract/CaptionManagerBase.h"
#include "model_library/data/TableDef.h"
#include "model_library/reports/CsvTableReader.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {
// Files of this size or less hold at most the byte-order mark.
constexpr uint64_t kEmptyCsvSize = 2;
}  // namespace

int CEcrCsv::SetFolder(const wchar_t* folder) {
  m_strFolder = folder ? folder : L"";
  m_bExists = (!m_strFolder.empty() && !platform::FindFiles(m_strFolder, L"*.csv").empty()) ? 1 : 0;
  return m_bExists;
}

int CEcrCsv::Reset() {
  m_lstTables.clear();
  return CEcrData::Reset();
}

int CEcrCsv::Load(const wchar_t* folder) {
  m_lstTables.clear();
  if (!BeginLoad(folder)) return 0;
  for (const std::wstring& path : platform::FindFiles(m_strFolder, L"*.csv")) {
    if (platform::GetFileStatus(path).nSize <= kEmptyCsvSize) continue;
    std::wstring name = platform::ToUpper(platform::FileNameOf(path));
    for (int kind = 0; kind < m_nKindCount; ++kind) {
      const wchar_t* code = GetCsvCode(kind);
      if (!code || name.compare(0, std::wcslen(code), code) != 0) continue;
      if (std::unique_ptr<CsvTable> table = ReadTable(path, kind)) {
        m_lstTables.push_back(std::move(table));
        m_bLoaded = 1;
      }
      break;  // no code begins another one
    }
  }
  return m_bLoaded;
}

std::unique_ptr<CEcrCsv::CsvTable> CEcrCsv::ReadTable(const std::wstring& path, int kind) {
  const stTable_t* pattern = GetCsvTemplate(kind);
  std::vector<uint8_t> bytes;
  if (!pattern || !platform::ReadFileBytes(path, bytes)) return nullptr;
  auto table = std::make_unique<CsvTable>(CsvTable{*pattern, {}});
  const int count = ReadCsvRows(bytes.data(), bytes.size(), *pattern, table->rows);
  stTable_t& descriptor = table->descriptor;
  std::wstring caption = CsvTableCaption(platform::FileNameOf(path), GetCsvCode(kind),
                                         CaptionTextOr(WND_TABLE_CAPTIONS, static_cast<int32_t>(pattern->uId),
                                                       pattern->szCaption));
  CopyCaption(descriptor.szCaption, caption.c_str());
  descriptor.uId = 0;
  descriptor.nRecordCount = count;
  descriptor.pRows = table->rows.empty() ? nullptr : table->rows.data();
  descriptor.pOwner = this;
  return table;
}

int CEcrCsv::Save(const wchar_t* /*folder*/) { return 0; }
int CEcrCsv::GetTableCount() { return static_cast<int>(m_lstTables.size()); }

stTable_t* CEcrCsv::GetTable(int index) {
  return (index >= 0 && index < GetTableCount()) ? &m_lstTables[static_cast<size_t>(index)]->descriptor : nullptr;
}
