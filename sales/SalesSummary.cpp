/*
 * Builds the sales summaries. Each entry of kSummaries pairs a name with a select over `counted`;
 * SummaryRows runs it through CSalesDatabase::Query, folds days into weeks or months when the
 * layout has a period function, writes quantity columns as decimals and adds the header.
 * SummaryCsv turns such a table into CSV text. CompareWithPreviousPeriod runs a view's summary for
 * the filter and for the equally long period just before it, pairs the rows by their first column
 * into ComparedLine entries with each side's amount, and for the day view moves previous dates
 * onto the current ones.
 */
#include "sales/SalesSummary.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "sales/ReadingTime.h"

namespace {

// Net sales per day, from the financial reports.
const char kNetSalesByDay[] =
    "SELECT c.reading_date, SUM(f.count), SUM(f.amount) FROM counted c "
    "JOIN financial_rows f ON f.reading_id = c.id WHERE f.line = 3 GROUP BY c.reading_date ORDER BY 1";
// Ties the literal 3 in the query to kNetSalesLine, so changing the constant stops the build
// instead of summing another line.
static_assert(kNetSalesLine == 3, "the query names the net sales line");

using PeriodOf = std::string (*)(const std::string& date);

// labelColumns splits a row into labels and measures for the comparison; the last measure is read
// as the amount.
struct SummaryLayout {
  const char* by;
  const char* header;
  const char* select;
  PeriodOf period;      // folds days into longer periods; null for other summaries
  int quantityColumn;   // the column in thousandths, -1 for none
  size_t labelColumns;  // the leading columns that name a row; then count or quantity, and amount
};

// The order here is the order SummaryKinds lists. Week and month reuse the day query and are
// folded afterwards; the PLU rows come best sold first, which KeepRanked relies on.
const SummaryLayout kSummaries[] = {
    {"day", "date,count,amount", kNetSalesByDay, nullptr, -1, 1},
    {"week", "week,count,amount", kNetSalesByDay, WeekOf, -1, 1},
    {"month", "month,count,amount", kNetSalesByDay, MonthOf, -1, 1},
    {"department", "department,name,quantity,amount",
     "SELECT d.department, MAX(d.name), SUM(d.quantity), SUM(d.amount) FROM counted c "
     "JOIN department_rows d ON d.reading_id = c.id GROUP BY d.department ORDER BY d.department",
     nullptr, 2, 2},
    {"plu", "plu,name,department,quantity,amount",
     "SELECT p.code, MAX(p.name), MAX(p.department), SUM(p.quantity), SUM(p.amount) FROM counted c "
     "JOIN plu_rows p ON p.reading_id = c.id GROUP BY p.code ORDER BY SUM(p.amount) DESC, p.code",
     nullptr, 3, 3},
    {"clerk", "clerk,name,count,amount",
     "SELECT k.clerk, MAX(k.name), SUM(k.count), SUM(k.amount) FROM counted c "
     "JOIN clerk_rows k ON k.reading_id = c.id GROUP BY k.clerk ORDER BY k.clerk",
     nullptr, -1, 2},
    {"hour", "hour,count,amount",
     "SELECT h.hour, SUM(h.count), SUM(h.amount) FROM counted c "
     "JOIN hourly_rows h ON h.reading_id = c.id GROUP BY h.hour ORDER BY h.hour",
     nullptr, -1, 1},
    {"media", "medium,count,amount",
     "SELECT MAX(f.caption), SUM(f.count), SUM(f.amount) FROM counted c "
     "JOIN financial_rows f ON f.reading_id = c.id WHERE f.line IN (22, 23, 24, 25, 28, 29, 30, 31, 32, 33) "
     "GROUP BY f.line ORDER BY f.line",
     nullptr, -1, 1},
};

// Null for a name no layout has.
const SummaryLayout* LayoutOf(const std::string& by) {
  for (const SummaryLayout& layout : kSummaries)
    if (by == layout.by) return &layout;
  return nullptr;
}

std::string Quoted(const std::string& value) {
  // Only fields holding a comma, a quote or a line break are quoted, and quotes inside are
  // doubled: He said "hi" becomes "He said ""hi""".
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  for (char c : value) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string Thousandths(const std::string& value) {
  // An empty value, as an empty sum gives, counts as 0; the sign is written apart from the digits,
  // so -3500 gives "-3.500" and -500 gives "-0.500".
  const long long number = std::stoll(value.empty() ? "0" : value);
  const long long whole = number < 0 ? -number : number;
  char text[40];
  std::snprintf(text, sizeof text, "%s%lld.%03lld", number < 0 ? "-" : "", whole / 1000, whole % 1000);
  return text;
}

// Days added up into the layout's periods (a week by its Monday, a month as YYYY-MM).
std::vector<SummaryRow> FoldPeriods(const std::vector<SummaryRow>& days, PeriodOf period) {
  // A map keeps the periods in key order, so the folded rows come out sorted; two days of the same
  // period add their counts and amounts, and empty values count as 0.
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

// "date,count,amount" gives three names; the headers hold no quoted commas, so a plain split is
// enough.
std::vector<std::string> SplitHeader(const std::string& header) {
  std::vector<std::string> names;
  size_t start = 0;
  for (size_t comma = header.find(','); comma != std::string::npos; comma = header.find(',', start)) {
    names.push_back(header.substr(start, comma - start));
    start = comma + 1;
  }
  names.push_back(header.substr(start));
  return names;
}

const SummaryLayout& LayoutOfView(SalesView view) {
  // Both PLU views share one layout; Media, and any other value, ends after the switch at the
  // media layout. Each name used here is in kSummaries, so LayoutOf never returns null.
  switch (view) {
    case SalesView::Day: return *LayoutOf("day");
    case SalesView::Department: return *LayoutOf("department");
    case SalesView::TopPlus:
    case SalesView::BottomPlus: return *LayoutOf("plu");
    case SalesView::Hour: return *LayoutOf("hour");
    case SalesView::Clerk: return *LayoutOf("clerk");
    case SalesView::Media: break;
  }
  return *LayoutOf("media");
}

// The PLU rows come best sold first: keeps the first (or last, least sold
// first) of them.
void KeepRanked(std::vector<SummaryRow>& rows, SalesView view) {
  // The bottom view reverses the best-first order before cutting, so it keeps the kRankedPlus
  // least sold, least sold first.
  if (view == SalesView::BottomPlus) std::reverse(rows.begin(), rows.end());
  if (rows.size() > kRankedPlus) rows.resize(kRankedPlus);
}

ComparedLine NewLine(const SummaryRow& row, size_t labelColumns) {
  ComparedLine line;
  // With a department row (department, name, quantity, amount) and two label columns, the labels
  // are department and name and the measures are quantity and amount.
  line.labels.assign(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(labelColumns));
  return line;
}

SummaryRow Measures(const SummaryRow& row, size_t labelColumns) {
  return SummaryRow(row.begin() + static_cast<std::ptrdiff_t>(labelColumns), row.end());
}

// The amount is the last measure.
int64_t AmountOf(const SummaryRow& measures) {
  // An empty amount, from an empty sum or a filler line, counts as 0.
  return measures.empty() || measures.back().empty() ? 0 : std::stoll(measures.back());
}

// A line per row of the period, and the previous period's row beside it:
// matched by the key (the first column), a day's date moved on by `shift`
// days. Rows only the previous period has get lines of their own when
// `keepPrevious` is set.
void AddLines(const std::vector<SummaryRow>& current, const std::vector<SummaryRow>& previous, size_t labelColumns,
              int64_t shift, bool keepPrevious, std::vector<ComparedLine>& lines) {
  std::map<std::string, size_t> lineOf;
  for (const SummaryRow& row : current) {
    // lineOf maps each key to its line's index, so a previous row finds its current line in one
    // lookup.
    lineOf[row[0]] = lines.size();
    lines.push_back(NewLine(row, labelColumns));
    lines.back().current = Measures(row, labelColumns);
  }
  for (const SummaryRow& row : previous) {
    // In the day view the shift is the period's length, so a previous-period row dated seven days
    // before a current day of a seven-day period gets that day's key.
    const std::string key = shift ? AddDays(row[0], shift) : row[0];
    auto found = lineOf.find(key);
    if (found == lineOf.end()) {
      // Ranked views pass false, so only the kept PLUs get lines; other views also show keys only
      // the previous period has, with empty current measures that read as 0.
      if (!keepPrevious) continue;
      found = lineOf.emplace(key, lines.size()).first;
      SummaryRow labels = row;
      labels[0] = key;
      lines.push_back(NewLine(labels, labelColumns));
      lines.back().current = SummaryRow(row.size() - labelColumns);
    }
    // Previous measures are attached to the line that shares the key.
    lines[found->second].previous = Measures(row, labelColumns);
  }
}

}  // namespace

std::string SummaryKinds() {
  std::string kinds;
  // Gives "day|week|month|...", the names joined in table order.
  for (const SummaryLayout& layout : kSummaries) kinds += (kinds.empty() ? "" : "|") + std::string(layout.by);
  return kinds;
}

bool IsSummaryKind(const std::string& by) { return LayoutOf(by) != nullptr; }

std::string CsvLine(const std::vector<std::string>& values) {
  std::string line;
  // Fields are joined by commas and the line ends with a newline.
  for (size_t i = 0; i < values.size(); ++i) line += (i ? "," : "") + Quoted(values[i]);
  return line + "\n";
}

bool SummaryRows(CSalesDatabase& db, const std::string& by, const SummaryFilter& filter, SummaryTable& table,
                 std::string& error) {
  const SummaryLayout* layout = LayoutOf(by);
  // The reason lists every valid name.
  if (!layout) return error = "no summary by " + by + " (" + SummaryKinds() + ")", false;
  if (!db.Query(layout->select, filter, table.rows, error)) return false;
  // Folding comes before formatting; only the department and PLU layouts have quantity columns,
  // and they have no period.
  if (layout->period) table.rows = FoldPeriods(table.rows, layout->period);
  if (layout->quantityColumn >= 0) {
    const auto column = static_cast<size_t>(layout->quantityColumn);
    // quantityColumn indexes the whole row, labels included: 2 for departments is the quantity.
    for (SummaryRow& row : table.rows) row[column] = Thousandths(row[column]);
  }
  table.header = SplitHeader(layout->header);
  return true;
}

bool SummaryCsv(CSalesDatabase& db, const std::string& by, const SummaryFilter& filter, std::string& csv,
                std::string& error) {
  SummaryTable table;
  if (!SummaryRows(db, by, filter, table, error)) return false;
  csv = CsvLine(table.header);
  for (const SummaryRow& row : table.rows) csv += CsvLine(row);
  return true;
}

SummaryFilter PreviousPeriod(const SummaryFilter& filter) {
  // A seven-day range (DaysBetween gives 6) has length 7, so the previous period ends the day
  // before `from` and starts seven days before it; a single day compares with the day before.
  const int64_t length = DaysBetween(filter.from, filter.to) + 1;
  return SummaryFilter{AddDays(filter.from, -length), AddDays(filter.from, -1), filter.registerName};
}

bool CompareWithPreviousPeriod(CSalesDatabase& db, SalesView view, const SummaryFilter& filter,
                               SalesComparison& comparison, std::string& error) {
  const SummaryLayout& layout = LayoutOfView(view);
  SummaryTable current, previous;
  if (!SummaryRows(db, layout.by, filter, current, error) ||
      !SummaryRows(db, layout.by, PreviousPeriod(filter), previous, error))
    return false;
  // Only the current rows are trimmed, so each kept PLU still finds its previous row, whatever its
  // rank was then.
  const bool ranked = view == SalesView::TopPlus || view == SalesView::BottomPlus;
  if (ranked) KeepRanked(current.rows, view);
  const bool byDay = view == SalesView::Day;
  // Other views match rows by their key as it stands, with no shift.
  const int64_t shift = byDay ? DaysBetween(filter.from, filter.to) + 1 : 0;
  const std::vector<std::string>& header = current.header;
  comparison.labelHeader.assign(header.begin(), header.begin() + static_cast<std::ptrdiff_t>(layout.labelColumns));
  // The day view gets an extra label, filled for each line below by moving its date back by the
  // shift.
  if (byDay) comparison.labelHeader.push_back("previous date");
  comparison.measureHeader.assign(header.begin() + static_cast<std::ptrdiff_t>(layout.labelColumns), header.end());
  comparison.lines.clear();

  AddLines(current.rows, previous.rows, layout.labelColumns, shift, !ranked, comparison.lines);
  for (ComparedLine& line : comparison.lines) {
    // A line with no previous row gets empty measures sized like the current ones, so both sides
    // have the same length.
    if (line.previous.empty()) line.previous = SummaryRow(line.current.size());
    line.amount = AmountOf(line.current);
    line.previousAmount = AmountOf(line.previous);
    if (byDay) line.labels.push_back(AddDays(line.labels[0], -shift));
  }
  // Days only the previous period has were appended after the current ones; sorting by date puts
  // them in place.
  if (byDay)
    std::stable_sort(comparison.lines.begin(), comparison.lines.end(),
                     [](const ComparedLine& a, const ComparedLine& b) { return a.labels[0] < b.labels[0]; });
  return true;
}
