// Summaries of the sales store as CSV text (UTF-8, a header line, amounts in
// the smallest currency unit, quantities with three decimals).
#pragma once

#include <string>

#include "sales/SalesDatabase.h"

// The ways to summarise, separated by "|" (day|week|month|department|...).
std::string SummaryKinds();
bool IsSummaryKind(const std::string& by);

bool SummaryCsv(CSalesDatabase& db, const std::string& by, const SummaryFilter& filter, std::string& csv,
                std::string& error);
