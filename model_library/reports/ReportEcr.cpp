/*
 * Holds the report store of one register family. A constant table of twenty report kinds gives
 * each kind its file code, report number, parameter count and descriptor, and the constructor
 * builds one table per kind from it. ConvertReport streams a listed report's converted text into
 * an atomic file in the output folder and commits that file only when the text is finished. One
 * folder index is kept across conversions into the same folder, and a flag records commits whose
 * disk sync is still owed; Reset, Load, Save and the destructor settle that sync. ReadReportValues
 * runs the same conversion into a caller's sink instead of a file.
 */
#include "model_library/reports/ReportEcr.h"

#include <cstdio>

#include "common/ReportCsvName.h"
#include "model_library/data/TableDef.h"
#include "model_library/reports/ReportFields.h"
#include "model_library/reports/ReportConversion.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

using namespace report_fields;

// pFields and nCount describe the whole array and are what the table is built from; nDeclaredCount
// then replaces the built table's field count, so the training-clerk kind builds sixteen fields
// yet reports one.
struct FieldList {
  const FieldDef* pFields;
  int nCount;
  int nDeclaredCount;  // the descriptor's field count
};
// N is deduced from the array, so a count can never disagree with its table; only an explicit
// second argument makes the declared count differ.
template <int N>
constexpr FieldList Fields(const FieldDef (&fields)[N], int declared = N) {
  return FieldList{fields, N, declared};
}

// One row per report kind; nRecordCount is 0 for every kind but the hourly one, which has 24.
struct ReportKindDef {
  const wchar_t* pszCode;
  int nReportNumber;
  int nParams;
  uint32_t uTableId;
  const wchar_t* pszCaption;
  int nRecordCount;
  FieldList fields;
};

// The position of each row is its kind number, so the rows must stay in the order of the
// ReportKind enum that indexes them.
const ReportKindDef kReportKinds[REPORT_KIND_COUNT] = {
    {L"FINC", 16, 0, 7000, L"FINANCIAL", 0, Fields(kFinancialFields)},
    {L"ALCL", 17, 0, 7010, L"ALL CLERK", 0, Fields(kClerkFields)},
    {L"DPCS", 18, 0, 7020, L"DEPT/PLU CLERK SALES", 0, Fields(kClerkSalesFields)},
    {L"ALDP", 19, 0, 7030, L"ALL DEPARTMENT", 0, Fields(kDepartmentFields)},
    {L"ALPL", 20, 0, 7040, L"ALL PLU", 0, Fields(kPluFields)},
    {L"MTPL", 21, 0, 7060, L"URGENT PLU", 0, Fields(kUrgentPluFields)},
    {L"HOUR", 22, 0, 7080, L"HOURLY", 24, Fields(kHourlyFields)},
    {L"OTAC", 23, 0, 7090, L"OPEN TABLE(ALL CLERK)", 0, Fields(kOpenTableFields)},
    {L"OT1C", 24, 1, 7100, L"OPEN TABLE(ONE CLERK)", 0, Fields(kOpenTableFields)},
    {L"FLEJ", 25, 0, 7110, L"JOURNAL(FULL)", 0, Fields(kJournalFields)},
    {L"LAEJ", 26, 1, 7120, L"JOURNAL(LATEST)", 0, Fields(kJournalFields)},
    {L"OLEJ", 27, 1, 7130, L"JOURNAL(OLDEST)", 0, Fields(kJournalFields)},
    {L"DAEJ", 28, 1, 7140, L"JOURNAL(DAILY)", 0, Fields(kJournalFields)},
    {L"ATCL", 31, 0, 7150, L"ALL TRAINING CLERK", 0, Fields(kTrainingClerkFields, 1)},
    {L"FIGT", 32, 0, 7170, L"FINANCIAL GT", 0, Fields(kFinancialGtFields)},
    {L"ACGT", 33, 0, 7180, L"ALL CLERK GT", 0, Fields(kClerkFields)},
    {L"ADGT", 35, 0, 7190, L"ALL DEPARTMENT GT", 0, Fields(kDepartmentFields)},
    {L"APGT", 36, 0, 7200, L"ALL PLU GT", 0, Fields(kPluFields)},
    {L"ATCG", 47, 0, 7210, L"ALL TRAINING CLERK GT", 0, Fields(kTrainingClerkGtFields)},
    {L"EJ", 0, 0, 7220, L"REALTIME EJ", 0, Fields(kJournalFields)},
};

// Every per-kind accessor below checks the kind with this first and returns a neutral value
// outside 0 to 19.
bool ValidKind(int kind) { return kind >= 0 && kind < REPORT_KIND_COUNT; }

// The marker is only tested for presence, whatever it holds.
bool DecimalPointMarkerPresent() {
  std::wstring path = platform::ResolveInFolder(platform::ExecutableFolder(), DECIMAL_POINT_MARKER);
  std::FILE* file = std::fopen(platform::NativePath(path).c_str(), "rb");
  // Any failure to open the file counts as absent, whether it is missing or unreadable.
  if (!file) return false;
  std::fclose(file);
  return true;
}

}  // namespace

const wchar_t* ReportKindCode(int kind) { return ValidKind(kind) ? kReportKinds[kind].pszCode : nullptr; }

// For each kind, the code string is copied into m_arrCodes and the kind's table is built from its
// row of kReportKinds.
CReportEcr::CReportEcr() : CEcrReport(L"REPORT", KIND_REPORTS, -1) {
  for (int kind = 0; kind < REPORT_KIND_COUNT; ++kind) {
    const ReportKindDef& def = kReportKinds[kind];
    m_arrCodes[kind] = def.pszCode;
    BuildTable(m_aTables[kind], TableDef{def.uTableId, def.pszCaption, def.nRecordCount, -1, 2}, def.fields.pFields,
               def.fields.nCount, nullptr, this);
    // This must follow BuildTable, since it overwrites the count that BuildTable set from the full
    // field array.
    m_aTables[kind].nFieldCount = def.fields.nDeclaredCount;
  }
  // The marker is checked once, here; a marker added later is seen only by a store constructed
  // after it.
  m_bDecimalPoint = DecimalPointMarkerPresent() ? 1 : 0;
}

int CReportEcr::GetTableCount() { return REPORT_KIND_COUNT; }
stTable_t* CReportEcr::GetTable(int kind) { return ValidKind(kind) ? &m_aTables[kind] : nullptr; }
int CReportEcr::GetReportNumber(int kind) { return ValidKind(kind) ? kReportKinds[kind].nReportNumber : -1; }
const wchar_t* CReportEcr::GetReportCode(int kind) { return ValidKind(kind) ? m_arrCodes[kind].c_str() : nullptr; }
int CReportEcr::GetReportParamCount(int kind) { return ValidKind(kind) ? kReportKinds[kind].nParams : 0; }

// The file name is taken from the report path, turned into its CSV name by ReportCsvName, and
// joined to the output folder.
std::wstring CReportEcr::CsvPathFor(const std::wstring& reportPath, const std::wstring& outputFolder) {
  return platform::JoinPath(outputFolder, ReportCsvName(platform::FileNameOf(reportPath)));
}

// Files committed with a deferred sync reach the disk before the store goes away.
CReportEcr::~CReportEcr() { SyncOutput(); }

// SyncOutput finds the folder to sync through m_pOutputIndex, so it has to run before the index is
// dropped; in the other order the pending sync would be cleared without happening.
int CReportEcr::Reset() {
  SyncOutput();
  m_pOutputIndex.reset();
  return CEcrReport::Reset();
}

int CReportEcr::Load(const wchar_t* folder) {
  SyncOutput();
  m_pOutputIndex.reset();  // a new run sees the output folder afresh
  return CEcrReport::Load(folder);
}

// The sync runs after the base Save, so files committed during that call are synced together,
// once, at its end.
int CReportEcr::Save(const wchar_t* folder) {
  const int converted = CEcrReport::Save(folder);
  SyncOutput();
  return converted;
}

// The listing is reused while conversions target the same folder; a new folder first syncs what
// was written to the old one, then lists the new one.
platform::CFolderIndex& CReportEcr::OutputIndex(const std::wstring& folder) {
  if (!m_pOutputIndex || m_pOutputIndex->Folder() != folder) {
    SyncOutput();
    m_pOutputIndex = std::make_unique<platform::CFolderIndex>(folder);
  }
  return *m_pOutputIndex;
}

void CReportEcr::SyncOutput() {
  // Without an index there is no folder to sync, and the flag is cleared anyway.
  if (m_bOutputUnsynced && m_pOutputIndex) platform::SyncFileSystem(m_pOutputIndex->Folder());
  m_bOutputUnsynced = false;
}

// Returns 0 for a bad index, a missing or non-directory output folder, an unopenable report, or a
// failed finish or commit; otherwise it returns the conversion's result. A null outputFolder falls
// back to m_strFolder.
int CReportEcr::ConvertReport(int index, const wchar_t* outputFolder) {
  if (index < 0 || index >= static_cast<int>(m_lstReports.size())) return 0;
  const Report_s& report = m_lstReports[static_cast<size_t>(index)];
  std::wstring folder = outputFolder ? std::wstring(outputFolder) : m_strFolder;
  // An output folder that does not exist fails before any work is done.
  platform::FileStatus target = platform::GetFileStatus(folder.empty() ? L"." : folder);
  if (!target.bExists || !target.bDirectory) return 0;

  CReportInput input;
  // The report is opened before the CSV file, so an unreadable report leaves nothing behind in the
  // output folder.
  if (!input.Open(report.strPath)) return 0;
  platform::CAtomicFileWriter file;
  if (!file.Open(CsvPathFor(report.strPath, folder), &OutputIndex(folder))) return 0;
  // The text goes to the file in pieces, so a report of any size converts
  // in the same memory.
  CCsvOutput output([&file](const std::string& bytes) { return file.Write(bytes.data(), bytes.size()); });
  // The result is kept and returned even when it is 0, as long as the file still commits.
  int result = ConvertReportData(*this, report.nKind, input, output);
  // What the routine wrote before it stopped is kept, as the register's
  // other tools do; the file replaces an older one only when complete.
  if (!output.Finish() || !file.Commit(platform::Durability::SYNC_NEW_FILES_LATER)) return 0;
  // Set only after a successful commit, so only committed files are ever owed a sync.
  m_bOutputUnsynced = true;
  return result;
}

int CReportEcr::ReadReportValues(int index, CReportValueSink* sink) {
  if (!sink || index < 0 || index >= static_cast<int>(m_lstReports.size())) return 0;
  const Report_s& report = m_lstReports[static_cast<size_t>(index)];
  CReportInput input;
  if (!input.Open(report.strPath)) return 0;
  CSinkOutput output(*sink);
  // A program that stores the values needs all of them: a report shorter
  // than its counts is refused here even where its CSV file would be written.
  int result = ConvertReportData(*this, report.nKind, input, output);
  // Gives 1 only when the conversion succeeded and the input was not cut short.
  return result && !input.Truncated() ? 1 : 0;
}
