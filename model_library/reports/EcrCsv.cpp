/*
 * Shows the CSV files of a folder as tables that are only read. Load keeps the files whose
 * upper-cased name starts with a kind's code, whose kind has a template, and which are larger than
 * two bytes. GetTable reads a file into rows only when that table is asked for. Each table is a
 * copy of its kind's template descriptor, with its own caption, record count and rows set
 * afterwards. The tables read last are kept most recent first, so switching among a few of them
 * does not read the files again. Captions and days come from the file names and times alone.
 */
#include "model_library/contract/EcrCsv.h"

#include <algorithm>
#include <ctime>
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
// The CSV text of the largest report a register holds is far smaller; a
// larger file is not a converted report and is not read into memory.
constexpr size_t kLargestCsvBytes = size_t{32} << 20;
// The rows of one file may take at most 64 MiB. ReadTable multiplies the counted lines by the
// record size (at least 1) before any row exists; for example, 10000 lines of 82-byte records come
// to 820000 bytes.
constexpr size_t kLargestRowBytes = size_t{64} << 20;

// The day of a file time in the local calendar, as year * 10000 + month * 100 + day.
int LocalDayOf(int64_t timeNs) {
  const std::time_t seconds = static_cast<std::time_t>(timeNs / 1000000000);
  std::tm local{};
  // A time that localtime_r cannot convert gives day 0 instead of a date.
  if (!localtime_r(&seconds, &local)) return 0;
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

}  // namespace

int CEcrCsv::SetFolder(const wchar_t* folder) {
  m_strFolder = folder ? folder : L"";
  m_bExists = (!m_strFolder.empty() && platform::AnyFileMatches(m_strFolder, L"*.csv")) ? 1 : 0;
  return m_bExists;
}

int CEcrCsv::Reset() {
  m_lstFiles.clear();
  m_lstRecent.clear();
  return CEcrData::Reset();
}

// Gives the first kind whose code starts the upper-cased name, or -1 when no kind matches; kinds
// without a code are skipped.
int CEcrCsv::KindOfFile(const std::wstring& name) {
  const std::wstring upper = platform::ToUpper(name);
  for (int kind = 0; kind < m_nKindCount; ++kind) {
    const wchar_t* code = GetCsvCode(kind);
    // No code begins another one.
    if (code && upper.compare(0, std::wcslen(code), code) == 0) return kind;
  }
  return -1;
}

int CEcrCsv::Load(const wchar_t* folder) {
  // Both lists are emptied before BeginLoad, so a failed load serves no tables from the previous
  // folder.
  m_lstFiles.clear();
  m_lstRecent.clear();
  if (!BeginLoad(folder)) return 0;
  // The name decides first, so that only the store's own files are asked for their size.
  platform::ForEachEntry(m_strFolder, L"*.csv", [this](const platform::CFolderEntry& entry) {
    const int kind = KindOfFile(entry.Name());
    if (kind < 0 || !GetCsvTemplate(kind)) return true;
    const platform::FileStatus status = entry.Status();
    if (status.bRegular && status.nSize > kEmptyCsvSize)
      m_lstFiles.push_back({entry.Name(), kind, status.nModifiedNs});
    return true;
  });
  m_bLoaded = m_lstFiles.empty() ? 0 : 1;
  return m_bLoaded;
}

std::unique_ptr<CEcrCsv::CsvTable> CEcrCsv::ReadTable(const std::wstring& path, int kind) {
  const stTable_t* pattern = GetCsvTemplate(kind);
  std::vector<uint8_t> bytes;
  // A file that cannot be read whole within 32 MiB gives no table.
  if (!pattern || platform::ReadFileWithin(path, bytes, kLargestCsvBytes) != platform::READ_WHOLE) return nullptr;
  if (CountCsvLines(bytes.data(), bytes.size()) * static_cast<size_t>(std::max(pattern->nRecordSize, 1)) >
      kLargestRowBytes)
    return nullptr;
  // The table starts as a full copy of the template descriptor, so it keeps the template's fields
  // and offsets; only the caption, id, record count, rows and owner change below.
  auto table = std::make_unique<CsvTable>(CsvTable{*pattern, {}});
  const int count = ReadCsvRows(bytes.data(), bytes.size(), *pattern, table->rows);
  stTable_t& descriptor = table->descriptor;
  CopyCaption(descriptor.szCaption, CaptionOf({platform::FileNameOf(path), kind, 0}).c_str());
  descriptor.uId = 0;
  descriptor.nRecordCount = count;
  descriptor.pRows = table->rows.empty() ? nullptr : table->rows.data();
  descriptor.pOwner = this;
  return table;
}

std::wstring CEcrCsv::ReportCaptionOf(int kind) {
  const stTable_t* pattern = GetCsvTemplate(kind);
  return CaptionTextOr(WND_TABLE_CAPTIONS, static_cast<int32_t>(pattern->uId), pattern->szCaption);
}

std::wstring CEcrCsv::CaptionOf(const CsvFile& file) {
  return CsvTableCaption(file.strName, GetCsvCode(file.nKind), ReportCaptionOf(file.nKind));
}

int CEcrCsv::GetCsvCaption(int index, wchar_t* caption, int chars, int* level) {
  if (index < 0 || index >= GetTableCount() || !caption || chars <= 0) return 0;
  const CsvFile& file = m_lstFiles[static_cast<size_t>(index)];
  const std::wstring text = CaptionOf(file);
  // The caption is cut to chars - 1 characters and ended with 0. With chars 5, "FINANCIAL 1530"
  // becomes "FINA".
  const size_t length = std::min(text.size(), static_cast<size_t>(chars) - 1);
  std::wmemcpy(caption, text.c_str(), length);
  caption[length] = L'\0';
  if (level) *level = GetCsvTemplate(file.nKind)->nLevel;
  return 1;
}

int CEcrCsv::GetCsvCaptions(std::vector<std::wstring>& captions, std::vector<int>& levels) {
  captions.clear();
  levels.clear();
  // Each kind's report caption is fetched once, however many files share it. asked marks the kinds
  // already fetched, because a fetched caption may be empty.
  std::vector<std::wstring> reportCaptions(static_cast<size_t>(std::max(m_nKindCount, 0)));
  std::vector<bool> asked(reportCaptions.size(), false);
  for (const CsvFile& file : m_lstFiles) {
    const auto kind = static_cast<size_t>(file.nKind);
    if (!asked[kind]) reportCaptions[kind] = ReportCaptionOf(file.nKind);
    asked[kind] = true;
    std::wstring caption = CsvTableCaption(file.strName, GetCsvCode(file.nKind), reportCaptions[kind]);
    // Cut as GetCsvCaption cuts it into a descriptor's caption.
    if (caption.size() >= DESCRIPTOR_CAPTION_CHARS) caption.resize(DESCRIPTOR_CAPTION_CHARS - 1);
    captions.push_back(std::move(caption));
    levels.push_back(GetCsvTemplate(file.nKind)->nLevel);
  }
  return 1;
}

int CEcrCsv::GetCsvDay(int index, int* day) {
  if (index < 0 || index >= GetTableCount() || !day) return 0;
  const CsvFile& file = m_lstFiles[static_cast<size_t>(index)];
  *day = CsvReportDay(file.strName, GetCsvCode(file.nKind), LocalDayOf(file.nModifiedNs));
  return 1;
}

int CEcrCsv::Save(const wchar_t* /*folder*/) { return 0; }
int CEcrCsv::GetTableCount() { return static_cast<int>(m_lstFiles.size()); }

stTable_t* CEcrCsv::GetTable(int index) {
  if (index < 0 || index >= GetTableCount()) return nullptr;
  // The list is kept most recent first. A table that was already read moves to the front with
  // rotate, and the others keep their order.
  auto recent = std::find_if(m_lstRecent.begin(), m_lstRecent.end(), [index](const auto& entry) { return entry.first == index; });
  if (recent == m_lstRecent.end()) {
    const CsvFile& file = m_lstFiles[static_cast<size_t>(index)];
    std::unique_ptr<CsvTable> table = ReadTable(platform::JoinPath(m_strFolder, file.strName), file.nKind);
    // A file that can no longer be read gives null and leaves the list unchanged.
    if (!table) return nullptr;
    // When RECENT_TABLES tables are kept, the least recent one is dropped, and its descriptor and
    // rows are freed with it. A pointer handed out earlier for that table must not be used after
    // this.
    if (m_lstRecent.size() >= RECENT_TABLES) m_lstRecent.pop_back();
    m_lstRecent.emplace(m_lstRecent.begin(), index, std::move(table));
  } else {
    std::rotate(m_lstRecent.begin(), recent, recent + 1);
  }
  return &m_lstRecent.front().second->descriptor;
}
