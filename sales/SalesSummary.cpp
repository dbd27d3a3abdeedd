#include "sales/SalesSummary.h"

#include <cstdio>
#include <map>

#include "sales/ReadingTime.h"

namespace {

// Net sales per day, from the financial reports.
const char kNetSalesByDay[] =
    "SELECT c.reading_date, SUM(f.count), SUM(f.amount) FROM counted c "
    "JOIN financial_rows f ON f.reading_id = c.id WHERE f.line = 3 GROUP BY c.reading_date ORDER BY 1";
static_assert(kNetSalesLine == 3, "the query names the net sales line");

using PeriodOf = std::string (*)(const std::string& date);

struct SummaryLayout {
  const char* by;
  const char* header;
  const char* select;
  PeriodOf period;     // folds days into longer periods; null for other summaries
  int quantityColumn;  // the column in thousandths, -1 for none
};

const SummaryLayout kSummaries[] = {
    {"day", "date,count,amount", kNetSalesByDay, nullptr, -1},
    {"week", "week,count,amount", kNetSalesByDay, WeekOf, -1},
    {"month", "month,count,amount", kNetSalesByDay, MonthOf, -1},
    {"department", "department,name,quantity,amount",
     "SELECT d.department, MAX(d.name), SUM(d.quantity), SUM(d.amount) FROM counted c "
     "JOIN department_rows d ON d.reading_id = c.id GROUP BY d.department ORDER BY d.department",
     nullptr, 2},
    {"plu", "plu,name,department,quantity,amount",
     "SELECT p.code, MAX(p.name), MAX(p.department), SUM(p.quantity), SUM(p.amount) FROM counted c "
     "JOIN plu_rows p ON p.reading_id = c.id GROUP BY p.code ORDER BY SUM(p.amount) DESC, p.code",
     nullptr, 3},
    {"clerk", "clerk,name,count,amount",
     "SELECT k.clerk, MAX(k.name), SUM(k.count), SUM(k.amount) FROM counted c "
     "JOIN clerk_rows k ON k.reading_id = c.id GROUP BY k.clerk ORDER BY k.clerk",
     nullptr, -1},
    {"hour", "hour,count,amount",
     "SELECT h.hour, SUM(h.count), SUM(h.amount) FROM counted c "
     "JOIN hourly_rows h ON h.reading_id = c.id GROUP BY h.hour ORDER BY h.hour",
     nullptr, -1},
    {"media", "medium,count,amount",
     "SELECT MAX(f.caption), SUM(f.count), SUM(f.amount) FROM counted c "
     "JOIN financial_rows f ON f.reading_id = c.id WHERE f.line IN (22, 23, 24, 25, 28, 29, 30, 31, 32, 33) "
     "GROUP BY f.line ORDER BY f.line",
     nullptr, -1},
};

const SummaryLayout* LayoutOf(const std::string& by) {
  for (const SummaryLayout& layout : kSummaries)
    if (by == layout.by) return &layout;
  return nullptr;
}

std::string Quoted(const std::string& value) {
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  for (char c : value) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string Thousandths(const std::string& value) {
  const long long number = std::stoll(value.empty() ? "0" : value);
  const long long whole = number < 0 ? -number : number;
  char text[40];
  std::snprintf(text, sizeof text, "%s%lld.%03lld", number < 0 ? "-" : "", whole / 1000, whole % 1000);
  return text;
}

// Days added up into the layout's periods (a week by its Monday, a month as YYYY-MM).
std::vector<SummaryRow> FoldPeriods(const std::vector<SummaryRow>& days, PeriodOf period) {
  std::map<std::string, std::pair<long long, long long>> totals;
  for (const SummaryRow& day : days) {
    auto& total = totals[period(day[0])];
    total.first += std::stoll(day[1].empty() ? "0" : day[1]);
    total.second += std::stoll(day[2].empty() ? "0" : day[2]);
  }
  std::vector<SummaryRow> rows;
  for (const auto& [key, total] : totals) rows.push_back({key, std::to_string(total.first), std::to_string(total.second)});
  return rows;
}

}  // namespace

std::string SummaryKinds() {
  std::string kinds;
  for (const SummaryLayout& layout : kSummaries) kinds += (kinds.empty() ? "" : "|") + std::string(layout.by);
  return kinds;
}

bool IsSummaryKind(const std::string& by) { return LayoutOf(by) != nullptr; }

bool SummaryCsv(CSalesDatabase& db, const std::string& by, const SummaryFilter& filter, std::string& csv,
                std::string& error) {
  const SummaryLayout* layout = LayoutOf(by);
  if (!layout) return error = "no summary by " + by + " (" + SummaryKinds() + ")", false;
  std::vector<SummaryRow> rows;
  if (!db.Query(layout->select, filter, rows, error)) return false;
  if (layout->period) rows = FoldPeriods(rows, layout->period);
  csv = std::string(layout->header) + "\n";
  for (SummaryRow& row : rows) {
    if (layout->quantityColumn >= 0) row[static_cast<size_t>(layout->quantityColumn)] = Thousandths(row[static_cast<size_t>(layout->quantityColumn)]);
    for (size_t i = 0; i < row.size(); ++i) csv += (i ? "," : "") + Quoted(row[i]);
    csv += "\n";
  }
  return true;
}
