// Summaries of the sales store as rows or CSV text (UTF-8, a header line,
// amounts in the smallest currency unit, quantities with three decimals), and
// a period's summary beside the one of the period before it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sales/SalesDatabase.h"

// The ways to summarise, separated by "|" (day|week|month|department|...).
std::string SummaryKinds();
bool IsSummaryKind(const std::string& by);

// One CSV line of the values, quoted where they need it, with its line end.
std::string CsvLine(const std::vector<std::string>& values);

bool SummaryCsv(CSalesDatabase& db, const std::string& by, const SummaryFilter& filter, std::string& csv,
                std::string& error);

// A summary's column names and rows, the values as the CSV writes them.
struct SummaryTable {
  std::vector<std::string> header;
  std::vector<SummaryRow> rows;
};

bool SummaryRows(CSalesDatabase& db, const std::string& by, const SummaryFilter& filter, SummaryTable& table,
                 std::string& error);

// The period of the same length that ends the day before the filter's, of the
// same registers.
SummaryFilter PreviousPeriod(const SummaryFilter& filter);

// What a comparison of two periods is about.
enum class SalesView { Day, Department, TopPlus, BottomPlus, Hour, Clerk, Media };
// The PLUs a ranking shows.
constexpr size_t kRankedPlus = 10;

// One line of a comparison: what it is about, and its count (or quantity) and
// amount in each period; the texts are empty where the period has none.
struct ComparedLine {
  SummaryRow labels;  // for days: the date and the matching date of the period before
  SummaryRow current;
  SummaryRow previous;
  int64_t amount = 0;          // smallest currency unit; 0 where none
  int64_t previousAmount = 0;
};

struct SalesComparison {
  std::vector<std::string> labelHeader;    // e.g. department,name
  std::vector<std::string> measureHeader;  // e.g. quantity,amount
  std::vector<ComparedLine> lines;
};

// The view's lines of the period with the previous period's beside them:
// days matched by their place in the period, everything else by its number
// (or, for payment media, its caption). A ranking of PLUs keeps the period's
// best (or least) sold; the other views also list what sold only before.
bool CompareWithPreviousPeriod(CSalesDatabase& db, SalesView view, const SummaryFilter& filter,
                               SalesComparison& comparison, std::string& error);
