/*
 * Builds one CSV table template per report kind from fixed column lists and hands out each kind's
 * code and template. The column arrays feed TemplateDef entries in kTemplates, whose position is
 * the report kind. The CReportCsv constructor walks that array once, storing each kind's code in
 * m_arrCodes and passing each entry to BuildTable to fill m_aTemplates. The two getters read those
 * arrays and give null for any kind outside the range.
 */
#include "model_library/reports/ReportCsv.h"

#include "model_library/data/TableDef.h"

namespace {

// A column of a converted report: every value is text (FT_TEXT), left- or
// right-aligned (FT_ALIGN_LEFT, FT_ALIGN_RIGHT).
constexpr FieldDef Column(uint32_t id, const wchar_t* caption, uint32_t alignment, int width) {
  // Only the id, caption, alignment and width vary between columns; every other FieldDef value is
  // the same for all of them.
  return FieldDef{caption, id, FT_TEXT | alignment, width, 0, 0, 0, 0, 2, NO_LIST};
}

// Shared by FINANCIAL and FINANCIAL GT.
const FieldDef kFinancialColumns[] = {Column(7001, L"", FT_ALIGN_LEFT, 28), Column(7002, L"Count", FT_ALIGN_RIGHT, 4),
                                      Column(7003, L"Amount", FT_ALIGN_RIGHT, 17)};
// The captions are empty; shared by ALL CLERK and ALL CLERK GT.
const FieldDef kClerkColumns[] = {Column(7011, L"", FT_ALIGN_LEFT, 16), Column(7012, L"", FT_ALIGN_LEFT, 18),
                                  Column(7013, L"", FT_ALIGN_RIGHT, 17)};
// The Quantity and Amount pair appears three times, each time with ids 7025 and 7026, which gives
// ten columns.
const FieldDef kClerkSalesColumns[] = {
    Column(7021, L"CLERK#", FT_ALIGN_LEFT, 2),       Column(7022, L"CLERK Name", FT_ALIGN_RIGHT, 18),
    Column(7023, L"PLU#/DEPT#", FT_ALIGN_RIGHT, 16), Column(7024, L"PLU/DEPT Name", FT_ALIGN_RIGHT, 20),
    Column(7025, L"Quantity", FT_ALIGN_RIGHT, 12),   Column(7026, L"Amount", FT_ALIGN_RIGHT, 17),
    Column(7025, L"Quantity", FT_ALIGN_RIGHT, 12),   Column(7026, L"Amount", FT_ALIGN_RIGHT, 17),
    Column(7025, L"Quantity", FT_ALIGN_RIGHT, 12),   Column(7026, L"Amount", FT_ALIGN_RIGHT, 17)};
// Shared by ALL DEPARTMENT and ALL DEPARTMENT GT; the ids skip 7035.
const FieldDef kDepartmentColumns[] = {
    Column(7031, L"DEPT#", FT_ALIGN_LEFT, 2),          Column(7032, L"DEPT Name", FT_ALIGN_LEFT, 18),
    Column(7033, L"LinkDEPT G No", FT_ALIGN_LEFT, 2),  Column(7034, L"LinkDEPT G Name", FT_ALIGN_LEFT, 18),
    Column(7036, L"Quantity", FT_ALIGN_RIGHT, 12),     Column(7037, L"Amount", FT_ALIGN_RIGHT, 17)};
// Thirteen columns, shared with ALL PLU GT; the ids skip 7048, 7051 and 7054.
const FieldDef kPluColumns[] = {
    Column(7041, L"PLU#", FT_ALIGN_LEFT, 14),           Column(7042, L"PLU Name", FT_ALIGN_LEFT, 18),
    Column(7043, L"LinkDEPT No", FT_ALIGN_LEFT, 2),     Column(7044, L"LinkDEPT Name", FT_ALIGN_LEFT, 18),
    Column(7045, L"LinkPLU G No", FT_ALIGN_LEFT, 2),    Column(7046, L"LinkPLU G Name", FT_ALIGN_LEFT, 18),
    Column(7047, L"Stock", FT_ALIGN_RIGHT, 12),         Column(7049, L"Prict1 Qty", FT_ALIGN_RIGHT, 12),
    Column(7050, L"Prict1 Amt", FT_ALIGN_RIGHT, 17),    Column(7052, L"Prict2 Qty", FT_ALIGN_RIGHT, 12),
    Column(7053, L"Prict2 Amt", FT_ALIGN_RIGHT, 17),    Column(7055, L"Prict3 Qty", FT_ALIGN_RIGHT, 12),
    Column(7056, L"Prict3 Amt", FT_ALIGN_RIGHT, 17)};
// Like the PLU columns but without the PLU name and the PLU group columns.
const FieldDef kUrgentPluColumns[] = {
    Column(7061, L"PLU#", FT_ALIGN_LEFT, 14),        Column(7062, L"LinkDEPT No", FT_ALIGN_LEFT, 2),
    Column(7063, L"LinkDEPT Name", FT_ALIGN_LEFT, 18), Column(7065, L"Prict1 Qty", FT_ALIGN_RIGHT, 12),
    Column(7066, L"Prict1 Amt", FT_ALIGN_RIGHT, 17), Column(7068, L"Prict2 Qty", FT_ALIGN_RIGHT, 12),
    Column(7069, L"Prict2 Amt", FT_ALIGN_RIGHT, 17), Column(7071, L"Prict3 Qty", FT_ALIGN_RIGHT, 12),
    Column(7072, L"Prict3 Amt", FT_ALIGN_RIGHT, 17)};
const FieldDef kHourlyColumns[] = {Column(7081, L"Time HH:MM - HH:MM", FT_ALIGN_LEFT, 16), Column(7082, L"cnt", FT_ALIGN_RIGHT, 4),
                                   Column(7083, L"Total", FT_ALIGN_RIGHT, 17)};
// Used by both open-table kinds, each of which fixes its record count at 24.
const FieldDef kOpenTableColumns[] = {Column(7091, L"TABLE#", FT_ALIGN_LEFT, 3), Column(7092, L"CLERK#", FT_ALIGN_LEFT, 2),
                                      Column(7093, L"OLD BALANCE", FT_ALIGN_RIGHT, 17)};
// The one column of all five journal kinds, including REALTIME EJ.
const FieldDef kJournalColumns[] = {Column(7111, L"", FT_ALIGN_LEFT, 24)};
// Thirteen columns with empty captions, all left-aligned.
const FieldDef kTrainingClerkColumns[] = {
    Column(7151, L"", FT_ALIGN_LEFT, 18), Column(7152, L"", FT_ALIGN_LEFT, 20), Column(7153, L"", FT_ALIGN_LEFT, 18),
    Column(7154, L"", FT_ALIGN_LEFT, 18), Column(7155, L"", FT_ALIGN_LEFT, 8),  Column(7156, L"", FT_ALIGN_LEFT, 18),
    Column(7157, L"", FT_ALIGN_LEFT, 12), Column(7159, L"", FT_ALIGN_LEFT, 17), Column(7160, L"", FT_ALIGN_LEFT, 17),
    Column(7162, L"", FT_ALIGN_LEFT, 12), Column(7163, L"", FT_ALIGN_LEFT, 17), Column(7165, L"", FT_ALIGN_LEFT, 12),
    Column(7166, L"", FT_ALIGN_LEFT, 17)};
// The GT variant keeps four columns, and only the last one is right-aligned.
const FieldDef kTrainingClerkGtColumns[] = {Column(7211, L"", FT_ALIGN_LEFT, 16), Column(7212, L"", FT_ALIGN_LEFT, 18),
                                            Column(7213, L"", FT_ALIGN_LEFT, 17), Column(7214, L"", FT_ALIGN_RIGHT, 16)};

// One kind's table settings before BuildTable turns them into a stTable_t.
struct TemplateDef {
  uint32_t uTableId;
  const wchar_t* pszCaption;
  int nRecordCount;
  const FieldDef* pColumns;
  int nColumns;
};
// The column count comes from the array's own size, so it cannot drift from the array; records
// defaults to 0. For example, kFinancialColumns gives nColumns 3.
template <int N>
constexpr TemplateDef Template(uint32_t id, const wchar_t* caption, const FieldDef (&columns)[N], int records = 0) {
  return TemplateDef{id, caption, records, columns, N};
}

// The index is the report kind, so the order must follow the kind numbering. Table ids rise by
// ten, except that 7160 is skipped, and each table's column ids lie just above its table id.
const TemplateDef kTemplates[REPORT_KIND_COUNT] = {
    Template(7000, L"FINANCIAL", kFinancialColumns),
    Template(7010, L"ALL CLERK", kClerkColumns),
    Template(7020, L"DEPT/PLU CLERK SALES", kClerkSalesColumns),
    Template(7030, L"ALL DEPARTMENT", kDepartmentColumns),
    Template(7040, L"ALL PLU", kPluColumns),
    Template(7060, L"URGENT PLU", kUrgentPluColumns),
    Template(7080, L"HOURLY", kHourlyColumns),
    Template(7090, L"OPEN TABLE(ALL CLERK)", kOpenTableColumns, 24),
    Template(7100, L"OPEN TABLE(ONE CLERK)", kOpenTableColumns, 24),
    Template(7110, L"JOURNAL(FULL)", kJournalColumns),
    Template(7120, L"JOURNAL(LATEST)", kJournalColumns),
    Template(7130, L"JOURNAL(OLDEST)", kJournalColumns),
    Template(7140, L"JOURNAL(DAILY)", kJournalColumns),
    Template(7150, L"ALL TRAINING CLERK", kTrainingClerkColumns),
    Template(7170, L"FINANCIAL GT", kFinancialColumns),
    Template(7180, L"ALL CLERK GT", kClerkColumns),
    Template(7190, L"ALL DEPARTMENT GT", kDepartmentColumns),
    Template(7200, L"ALL PLU GT", kPluColumns),
    Template(7210, L"ALL TRAINING CLERK GT", kTrainingClerkGtColumns),
    Template(7220, L"REALTIME EJ", kJournalColumns),
};

// Rejects negatives and REPORT_KIND_COUNT itself, so a valid kind can index every per-kind array.
bool ValidKind(int kind) { return kind >= 0 && kind < REPORT_KIND_COUNT; }

}  // namespace

// Both per-kind arrays are filled here, before either getter can read them.
CReportCsv::CReportCsv() : CEcrCsv(L"CSV", KIND_CSV_REPORTS, -1, REPORT_KIND_COUNT) {
  for (int kind = 0; kind < REPORT_KIND_COUNT; ++kind) {
    m_arrCodes[kind] = ReportKindCode(kind);
    const TemplateDef& def = kTemplates[kind];
    BuildTable(m_aTemplates[kind], TableDef{def.uTableId, def.pszCaption, def.nRecordCount, -1, 2}, def.pColumns,
               def.nColumns, nullptr, this);
  }
}

// The returned pointer stays usable only while the stored code string is left unchanged; a kind
// such as -1 gives null.
const wchar_t* CReportCsv::GetCsvCode(int kind) { return ValidKind(kind) ? m_arrCodes[kind].c_str() : nullptr; }
stTable_t* CReportCsv::GetCsvTemplate(int kind) { return ValidKind(kind) ? &m_aTemplates[kind] : nullptr; }
