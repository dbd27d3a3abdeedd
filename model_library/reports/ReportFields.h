// The fields of the report descriptors, each table with the names of its
// field indices beside it: the conversion reads a report's values through
// these indices, so a caption may change without the reading noticing.
#pragma once

#include "model_library/data/TableDef.h"

namespace report_fields {

// A report descriptor's field: caption, type word and width; ids, input and
// check kinds are 0.
constexpr FieldDef ReportField(const wchar_t* caption, uint32_t type, int width) {
  return FieldDef{caption, 0, type, width, 0, 0, 0, 0, 2, NO_LIST};
}

// Financial reports (and their grand totals, whose fields come in the same order).
enum { FIN_CAPTION, FIN_COUNT, FIN_AMOUNT, FIN_BCD15, FIN_SHORT };
inline constexpr FieldDef kFinancialFields[] = {
    ReportField(L"Caption", 0x400, 12), ReportField(L"cnt", 0x902, 4), ReportField(L"amt", 0x908, 16),
    ReportField(L"bcd15", 0x908, 16), ReportField(L"short", 0x902, 4)};
inline constexpr FieldDef kFinancialGtFields[] = {
    ReportField(L"Caption", 0x400, 12), ReportField(L"cnt", 0x812, 4), ReportField(L"amt", 0x908, 16),
    ReportField(L"bcd15", 0x908, 16), ReportField(L"short", 0x802, 4)};

// Clerk reports (and the training-clerk grand total, in the same order).
enum { CLERK_NUMBER, CLERK_NAME, CLERK_COMMISSION_RATE };
inline constexpr FieldDef kClerkFields[] = {ReportField(L"Clerk#", 0x801, 2), ReportField(L"Caption", 0x400, 18),
                                            ReportField(L"CommitionRate", 0x902, 4)};
inline constexpr FieldDef kTrainingClerkGtFields[] = {
    ReportField(L"Clerk#", 0x400, 1), ReportField(L"Caption", 0x400, 18), ReportField(L"CommitionRate", 0x902, 4)};

enum { CS_ECR_TYPE, CS_NUMBER, CS_NAME, CS_PLU_CODE, CS_ACT, CS_QUANTITY, CS_AMOUNT, CS_TERM };
inline constexpr FieldDef kClerkSalesFields[] = {
    ReportField(L"ECR Type", 0x801, 2), ReportField(L"No", 0x801, 2),    ReportField(L"Caption", 0x400, 18),
    ReportField(L"PLU#", 0x908, 16),    ReportField(L"act", 0x812, 4),   ReportField(L"qty", 0x906, 12),
    ReportField(L"amt", 0x908, 16),     ReportField(L"term", 0x801, 2)};

enum { DEPT_COUNT, DEPT_NAME, DEPT_NUMBER, DEPT_GROUP_NUMBER, DEPT_ACT, DEPT_QUANTITY, DEPT_AMOUNT };
inline constexpr FieldDef kDepartmentFields[] = {
    ReportField(L"DeptCount", 0x801, 2), ReportField(L"Caption", 0x400, 18), ReportField(L"DeptNo", 0x801, 2),
    ReportField(L"DeptGNo", 0x801, 2),   ReportField(L"act", 0x812, 4),      ReportField(L"qty", 0x906, 12),
    ReportField(L"amt", 0x908, 16)};

enum { PLU_DEPT_COUNT, PLU_DEPT_NAME, PLU_CODE, PLU_NAME, PLU_DEPT_NUMBER, PLU_GROUP_NUMBER, PLU_STOCK, PLU_ACT,
       PLU_QUANTITY, PLU_AMOUNT };
inline constexpr FieldDef kPluFields[] = {
    ReportField(L"DeptCount", 0x801, 2),   ReportField(L"Caption", 0x400, 18), ReportField(L"PLU#", 0xb08, 14),
    ReportField(L"PLUCaption", 0x400, 18), ReportField(L"DeptNo", 0x801, 2),   ReportField(L"PLUGNo", 0x801, 2),
    ReportField(L"stock", 0x906, 12),      ReportField(L"act", 0x812, 4),      ReportField(L"qty", 0x906, 12),
    ReportField(L"amt", 0x908, 16)};

enum { UP_CODE, UP_LINK_DEPT, UP_ACT, UP_QUANTITY, UP_AMOUNT };
inline constexpr FieldDef kUrgentPluFields[] = {ReportField(L"PLU#", 0xb08, 14), ReportField(L"LinkDept#", 0x801, 2),
                                                ReportField(L"act", 0x812, 4), ReportField(L"qty", 0x906, 12),
                                                ReportField(L"amt", 0x908, 16)};

enum { HOUR_TIME, HOUR_COUNT, HOUR_TOTAL };
inline constexpr FieldDef kHourlyFields[] = {ReportField(L"Time HH:MM - HH:MM", 0x400, 16),
                                             ReportField(L"cnt", 0x812, 4), ReportField(L"Total", 0x908, 16)};

enum { OT_TABLE, OT_CLERK, OT_BALANCE };
inline constexpr FieldDef kOpenTableFields[] = {ReportField(L"TABLE#", 0x801, 2), ReportField(L"CLERK#", 0x801, 2),
                                                ReportField(L"OLD BALANCE", 0x908, 16)};

enum { JOURNAL_RECORD };
inline constexpr FieldDef kJournalFields[] = {ReportField(L"Rec", 0x400, 24)};

// The training-clerk descriptor declares one field, yet the converter reads
// all sixteen records (the name list widths and the value formats).
enum { TC_ECR_TYPE, TC_DEPT_GROUP_NAME, TC_DEPT_NAME, TC_PLU_GROUP_NAME, TC_CLERK_NUMBER, TC_CLERK_NAME,
       TC_COMMISSION_RATE, TC_PLU_CODE, TC_PLU_NAME, TC_DEPT_NUMBER, TC_DEPT_GROUP_NUMBER, TC_PLU_GROUP_NUMBER,
       TC_STOCK, TC_ACT, TC_QUANTITY, TC_AMOUNT };
inline constexpr FieldDef kTrainingClerkFields[] = {
    ReportField(L"ECR Type", 0x801, 2),     ReportField(L"DeptGCaption", 0x400, 18),
    ReportField(L"DeptCaption", 0x400, 18), ReportField(L"PluGCaption", 0x400, 18),
    ReportField(L"Clerk#", 0x401, 1),       ReportField(L"Caption", 0x400, 18),
    ReportField(L"CommitionRate", 0x902, 4), ReportField(L"PLU#", 0x908, 16),
    ReportField(L"PLUCaption", 0x400, 18),  ReportField(L"DeptNo", 0x801, 2),
    ReportField(L"DeptGNo", 0x801, 2),      ReportField(L"PLUGNo", 0x801, 2),
    ReportField(L"stock", 0x906, 12),       ReportField(L"act", 0x812, 4),
    ReportField(L"qty", 0x906, 12),         ReportField(L"amt", 0x908, 16)};

}  // namespace report_fields
