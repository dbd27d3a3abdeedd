// The sales figures of a report, typed: the values the model library reads
// from a report file (line by line, as its CSV file shows them) turned into
// rows of the sales store. Amounts are whole numbers of the smallest currency
// unit, quantities thousandths of a unit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using ValueLine = std::vector<std::wstring>;

// Lines of the financial report: three header entries, then the 69 entries
// of the financial block.
constexpr int kNetSalesLine = 3;
// The payment media: cash, check, card, coupon, credit 1 to 5 and voucher.
constexpr int kMediaLines[] = {22, 23, 24, 25, 28, 29, 30, 31, 32, 33};

struct FinancialRow {
  int line;
  std::string caption;
  std::optional<int64_t> count;
  std::optional<int64_t> amount;
};
struct DepartmentRow {
  int department;
  std::string name;
  int group;
  int64_t quantity;
  int64_t amount;
};
struct PluRow {
  int64_t code;
  std::string name;
  int department;
  int group;
  int64_t quantity;
  int64_t amount;
};
struct ClerkRow {
  int clerk;
  std::string name;
  int64_t count;
  int64_t amount;
};
struct HourRow {
  int hour;
  int64_t count;
  int64_t amount;
};

struct ReportRows {
  std::vector<FinancialRow> financial;
  std::vector<DepartmentRow> departments;
  std::vector<PluRow> plus;
  std::vector<ClerkRow> clerks;
  std::vector<HourRow> hours;
};

// Whether reports with this file code carry rows of the store (the financial,
// all-clerk, all-department, all-PLU and hourly reports; grand totals and
// journals are recorded as readings only).
bool HasSalesRows(const std::wstring& code);

// Reads the lines of a report with this code into rows; false, with the
// reason, when a line does not have the form of its layout.
bool ReadReportRows(const std::wstring& code, const std::vector<ValueLine>& lines, ReportRows& rows,
                    std::string& error);

// A formatted amount ("-1234", "12.34") as a whole number of the smallest unit.
bool ParseAmount(const std::wstring& text, int64_t& value);
// A formatted quantity ("57.000", "3.5") in thousandths.
bool ParseQuantity(const std::wstring& text, int64_t& value);
