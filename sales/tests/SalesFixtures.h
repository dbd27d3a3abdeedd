// Report files of a register's day built from the layout tables, with the
// figures each holds, so that the tests know every amount they import.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testing/ReportFixtures.h"

namespace salesfixtures {

using namespace reportbytes;

// A day's figures, all derived from one factor so that days differ.
struct DayFigures {
  int factor;
  int64_t DepartmentAmount(int department) const { return 1000 * factor + 7 * department; }
  int64_t DepartmentQuantity(int department) const { return 10000 * (factor + department); }  // ten-thousandths
  int64_t PluAmount(int plu, int level) const { return 100 * factor + 10 * plu + level; }
  int64_t PluQuantity(int plu, int level) const { return 5000 * (plu + level + factor); }
  int64_t HourAmount(int hour) const { return hour * 100 + factor; }
  int HourCount(int hour) const { return hour % 5 + factor; }
  // Financial entry n (1 to 69): count n × factor, amount 100 × n × factor.
  int EntryCount(int entry) const { return entry * factor; }
  int64_t EntryAmount(int entry) const { return 100 * entry * factor; }
};

constexpr int kDepartments = 4;
constexpr int kPlus = 3;
constexpr int kClerks = 2;

inline Bytes GroupNames(int count) {
  Bytes out;
  for (int i = 1; i <= count; ++i) out += Name("GROUP " + std::to_string(i));
  return out;
}

inline Bytes DepartmentReport(const DayFigures& day) {
  Bytes out = Byte(kDepartments) + GroupNames(9);
  for (int d = 1; d <= kDepartments; ++d)
    out += Byte(d) + Byte(1) + Name("DEPT " + std::to_string(d)) +
           Triple(d, day.DepartmentQuantity(d), day.DepartmentAmount(d));
  return out;
}

inline Bytes PluReport(const DayFigures& day) {
  Bytes out = Byte(kDepartments);
  for (int d = 1; d <= kDepartments; ++d) out += Name("DEPT " + std::to_string(d));
  out += GroupNames(99);
  for (int p = 1; p <= kPlus; ++p) {
    out += Code(1000 + p) + Name("PLU " + std::to_string(p)) + Byte(p) + Byte(1) + Quantity(990000);
    for (int level = 0; level < 3; ++level) out += Triple(1, day.PluQuantity(p, level), day.PluAmount(p, level));
  }
  return out;
}

inline Bytes HourlyReport(const DayFigures& day) {
  Bytes out;
  for (int hour = 0; hour < 24; ++hour) out += SignedCount(day.HourCount(hour)) + Amount(day.HourAmount(hour));
  return out;
}

// The financial block with the day's figures, each entry at its layout offset.
inline Bytes FinancialBlock(const DayFigures& day) {
  using namespace fixtures;
  Bytes block(kFinancialBlockBytes, '\0');
  for (const EntryRun& run : kFinancialEntries) {
    for (int n = run.nFirst; n <= run.nLast; ++n) {
      const std::string caption = "E" + std::to_string(n);
      const int count = day.EntryCount(n);
      const int64_t amount = day.EntryAmount(n);
      Bytes entry = run.cForm == 'C'   ? EntryC(caption, count, amount)
                    : run.cForm == 'A' ? EntryA(caption, amount)
                    : run.cForm == 'S' ? EntryS(caption, count)
                                       : EntryD(amount);
      block.replace(run.nOffset + static_cast<size_t>(n - run.nFirst) * run.nStep, entry.size(), entry);
    }
  }
  return block;
}

inline Bytes FinancialReport(const DayFigures& day) {
  return fixtures::EntryA("Z1", 1) + fixtures::EntryA("GT", 2) + fixtures::EntryA("GT2", 3) + FinancialBlock(day);
}

// Clerk c's block holds the day's figures of factor × c.
inline Bytes ClerkReport(const DayFigures& day) {
  Bytes out;
  for (int c = 1; c <= kClerks; ++c)
    out += Byte(c) + Name("CLERK " + std::to_string(c)) + Count(0) + FinancialBlock(DayFigures{day.factor * c});
  return out;
}

// The five sales reports of a day, named with month, day, hour and minute.
struct ReportFile {
  std::string name;
  Bytes bytes;
};
inline std::vector<ReportFile> DayReports(const std::string& monthDay, const DayFigures& day) {
  const std::string stamp = monthDay + "2100.ECR";
  return {{"FINC" + stamp, FinancialReport(day)}, {"ALCL" + stamp, ClerkReport(day)},
          {"ALDP" + stamp, DepartmentReport(day)}, {"ALPL" + stamp, PluReport(day)},
          {"HOUR" + stamp, HourlyReport(day)}};
}

}  // namespace salesfixtures
