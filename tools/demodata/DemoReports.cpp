/*
 * Builds the demo's report files as byte strings from the catalogue and from sales that
 * MakePluSales derives from each PLU's index and a day variant. A Day holds the catalogue and that
 * day's sales, and each report builder turns a Day into one layout with the reportbytes helpers.
 * FiguresOf and FinancialBlock are shared by the financial, clerk and training reports, so the
 * financial block has one layout everywhere. WriteDemoReports writes one file of every layout for
 * variant 0 under the names in kDemoReportFiles, and WriteDemoDay writes the kinds in
 * kDailyReports under a month-day stamp. Both stop at the first file that cannot be written.
 */
#include "DemoReports.h"

#include <cstdio>
#include <functional>

#include "ReportBytes.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace demo {
namespace {

using namespace reportbytes;

// Takes the Sale's fields by name and passes them as count, quantity, amount.
Bytes Triple(const Sale& sale) { return reportbytes::Triple(sale.count, sale.quantity, sale.amount); }
Bytes Triples(const PluSale& sale) { return Triple(sale.level[0]) + Triple(sale.level[1]) + Triple(sale.level[2]); }
template <typename List>
Bytes NameList(const List& names, size_t entries) {
  Bytes out;
  // Always writes exactly `entries` names, padding with empty names or dropping extra ones; e.g.
  // NameList(kGroups, 9) gives nine names whatever kGroups holds.
  for (size_t i = 0; i < entries; ++i) out += Name(i < std::size(names) ? names[i].name : "");
  return out;
}
Bytes PluGroupNames() {
  Bytes out;
  // Always 99 PLU group names, blank after the end of kPluGroups.
  for (int i = 0; i < 99; ++i) out += Name(i < static_cast<int>(std::size(kPluGroups)) ? kPluGroups[i] : "");
  return out;
}

Sale Add(Sale a, const Sale& b) {
  a.quantity += b.quantity;
  a.amount += b.amount;
  a.count += b.count;
  return a;
}
// The sum of the three price levels of one PLU.
Sale Total(const PluSale& sale) { return Add(Add(sale.level[0], sale.level[1]), sale.level[2]); }

// Figures of the financial block that the demo fills; all others are 0.
struct Figures {
  int customers = 0;
  int64_t sales = 0;
  int64_t taxable[4] = {};
  int64_t tax[4] = {};
  int64_t cash = 0, card = 0, check = 0;
  int cashCount = 0, cardCount = 0, checkCount = 0;
};

// `plus` and `sales` are indexed in parallel, so `sales` must be at least as long as `plus`; clerk
// 0 takes every sale.
Figures FiguresOf(const std::vector<Plu>& plus, const std::vector<PluSale>& sales, int clerk) {
  Figures figures;
  for (size_t i = 0; i < plus.size(); ++i) {
    if (clerk && sales[i].clerk != clerk) continue;
    Sale total = Total(sales[i]);
    figures.sales += total.amount;
    // Each PLU with a nonzero count adds one customer.
    figures.customers += total.count ? 1 : 0;
    // Tax codes outside 1 to 4 add to sales but to no taxable total.
    if (plus[i].tax >= 1 && plus[i].tax <= 4) figures.taxable[plus[i].tax - 1] += total.amount;
  }
  // Tax is taken out of a tax-inclusive amount: taxable * rate / (10000 + rate); e.g. taxable
  // 11000 at rate 1000 gives 11000 * 1000 / 11000 = 1000.
  for (int t = 0; t < 4; ++t) figures.tax[t] = figures.taxable[t] * kTaxRates[t] / (10000 + kTaxRates[t]);
  // Payments are split by integer division, with card a quarter, check a twentieth and cash the
  // rest; e.g. sales 1000 give card 250, check 50, cash 700, and 45 customers give 11, 2 and 32.
  figures.card = figures.sales / 4;
  figures.check = figures.sales / 20;
  figures.cash = figures.sales - figures.card - figures.check;
  figures.checkCount = figures.customers / 20;
  figures.cardCount = figures.customers / 4;
  figures.cashCount = figures.customers - figures.cardCount - figures.checkCount;
  return figures;
}

// The 69 entries of the financial block in order: form, caption and the figure it shows.
struct FinancialEntry {
  // 'C' is caption, count and amount; 'A' is caption and amount; 'S' is caption and count; any
  // other form (the 'D' rows) is an amount alone, following the caption before it.
  char form;
  const char* caption;
  std::function<std::pair<int, int64_t>(const Figures&)> figure;  // count, amount
};
// Used by every entry the demo leaves at zero count and zero amount.
std::pair<int, int64_t> Nothing(const Figures&) { return {0, 0}; }

const std::vector<FinancialEntry>& FinancialEntries() {
  // The table is built once, on first use; its order is the byte order of the block.
  static const std::vector<FinancialEntry> entries = [] {
    using F = const Figures&;
    std::vector<FinancialEntry> list = {
        {'C', "NET SALES", [](F f) { return std::make_pair(f.customers, f.sales); }},
        {'A', "GROSS", [](F f) { return std::make_pair(0, f.sales); }},
        {'C', "VOID", Nothing},
        {'A', "TXBL TL1", [](F f) { return std::make_pair(0, f.taxable[0]); }},
        {'D', "", [](F f) { return std::make_pair(0, f.taxable[1]); }},
        {'D', "", [](F f) { return std::make_pair(0, f.taxable[2]); }},
        {'D', "", [](F f) { return std::make_pair(0, f.taxable[3]); }},
        {'D', "", [](F f) { return std::make_pair(0, f.taxable[0] + f.taxable[1] + f.taxable[2] + f.taxable[3]); }},
        {'A', "TAX1", [](F f) { return std::make_pair(0, f.tax[0]); }},
        {'D', "", [](F f) { return std::make_pair(0, f.tax[1]); }},
        {'D', "", [](F f) { return std::make_pair(0, f.tax[2]); }},
        {'D', "", [](F f) { return std::make_pair(0, f.tax[3]); }},
        {'D', "", [](F f) { return std::make_pair(0, f.tax[0] + f.tax[1] + f.tax[2] + f.tax[3]); }},
        {'A', "EXMT TL1", Nothing}, {'D', "", Nothing}, {'D', "", Nothing}, {'D', "", Nothing}, {'D', "", Nothing},
        {'A', "NON TAX", Nothing},
        {'C', "CASH", [](F f) { return std::make_pair(f.cashCount, f.cash); }},
        {'C', "CHECK", [](F f) { return std::make_pair(f.checkCount, f.check); }},
        {'C', "CARD", [](F f) { return std::make_pair(f.cardCount, f.card); }},
        {'C', "COUPON", Nothing},
        {'A', "CASH IN D", [](F f) { return std::make_pair(0, f.cash); }},
        {'A', "CHECK IN D", [](F f) { return std::make_pair(0, f.check); }},
    };
    for (const char* caption : {"CREDIT1", "CREDIT2", "CREDIT3", "CREDIT4", "CREDIT5", "VOUCHER", "RA", "PO",
                                "REFUND", "CANCEL", "RETURN"})
      list.push_back({'C', caption, Nothing});
    list.push_back({'S', "CUSTOMER", [](F f) { return std::make_pair(f.customers, int64_t{0}); }});
    for (const char* caption : {"DISCOUNT", "%-1", "%+1", "ITEM VOID"}) list.push_back({'C', caption, Nothing});
    for (const char* caption : {"ROUNDING", "CHANGE"}) list.push_back({'A', caption, Nothing});
    for (const char* caption : {"TIPS", "DEPOSIT", "PAID OUT", "E.CORRECT", "MGR VOID", "PRICE CHG", "MINUS",
                                "CONV CASH", "TRAY TTL", "HASH"})
      list.push_back({'C', caption, Nothing});
    for (const char* caption : {"CARD IN D", "CPN IN D", "CR1 IN D", "CR2 IN D", "CR3 IN D", "CR4 IN D",
                                "CR5 IN D", "VCH IN D", "FOREIGN"})
      list.push_back({'A', caption, Nothing});
    for (const char* caption : {"TRAINING", "REPRINT", "TABLE", "GUEST"}) list.push_back({'C', caption, Nothing});
    for (const char* caption : {"NO SALE", "RECEIPTS", "ITEMS"}) list.push_back({'S', caption, Nothing});
    return list;
  }();
  return entries;
}

Bytes FinancialBlock(const Figures& figures) {
  Bytes block;
  for (const FinancialEntry& entry : FinancialEntries()) {
    // Each form writes only the parts it shows, so an 'A' entry ignores the count and an 'S' entry
    // ignores the amount.
    auto [count, amount] = entry.figure(figures);
    switch (entry.form) {
      case 'C': block += Text(entry.caption, 12) + Count(count) + Amount(amount); break;
      case 'A': block += Text(entry.caption, 12) + Amount(amount); break;
      case 'S': block += Text(entry.caption, 12) + Count(count); break;
      default: block += Amount(amount); break;
    }
  }
  return block;
}

// The two department numbers that MakePluSales sells by the half unit.
bool IsWeighed(int department) { return department == 5 || department == 6; }

struct Day {
  // `sales` is built from `plus` and `variant`, which are set first only because they are declared
  // before it; reordering these members would build sales from an empty catalogue.
  explicit Day(int dayVariant = 0) : variant(dayVariant), sales(MakePluSales(plus, variant)) {}
  int variant;
  std::vector<Plu> plus = MakePlus();
  std::vector<PluSale> sales;
};

Bytes FinancialReport(const Day& day) {
  Figures figures = FiguresOf(day.plus, day.sales, 0);
  // The Z counter counts the days.
  return Text("Z1 COUNTER", 12) + Amount(day.variant + 1) + Text("GT", 12) + Amount(figures.sales * 41) + Text("GT2", 12) +
         Amount(0) + FinancialBlock(figures);
}

Bytes ClerksReport(const Day& day) {
  Bytes out;
  // Clerk numbers are 1-based positions in kClerks; only clerk 1 gets a nonzero count of 150.
  for (int clerk = 1; clerk <= static_cast<int>(std::size(kClerks)); ++clerk) {
    if (kClerks[clerk - 1].type == 2) continue;  // training clerks have their own report
    out += Byte(clerk) + Name(kClerks[clerk - 1].name) + Count(clerk == 1 ? 150 : 0) +
           FinancialBlock(FiguresOf(day.plus, day.sales, clerk));
  }
  return out;
}

Bytes ItemisedClerkSales(const Day& day) {
  // Sales are reported for clerks 1 to 4 only, the clerks MakePluSales assigns, so kClerks needs
  // at least four entries; each clerk's PLU list ends with 0xFF.
  Bytes out = Byte(0x02);
  for (int clerk = 1; clerk <= 4; ++clerk) {
    out += Byte(clerk) + Name(kClerks[clerk - 1].name);
    for (size_t i = 0; i < day.plus.size(); ++i)
      if (day.sales[i].clerk == clerk) out += Code(day.plus[i].code) + Name(day.plus[i].name) + Triples(day.sales[i]);
    out += Byte(0xFF);
  }
  return out;
}

Bytes PositionalClerkSales(const Day& day) {
  // The header is 0x00, the department count and the department names; then each of clerks 1 to 4
  // has one triple per department, in department order.
  Bytes out = Byte(0x00) + Byte(static_cast<int>(std::size(kDepartments))) +
              NameList(kDepartments, std::size(kDepartments));
  for (int clerk = 1; clerk <= 4; ++clerk) {
    out += Byte(clerk) + Name(kClerks[clerk - 1].name);
    for (int department = 1; department <= static_cast<int>(std::size(kDepartments)); ++department)
      out += Triple(DepartmentSales(day.plus, day.sales, department, clerk));
  }
  return out;
}

Bytes DepartmentsReport(const Day& day) {
  // Always nine group names, followed by one record per department.
  Bytes out = Byte(static_cast<int>(std::size(kDepartments))) + NameList(kGroups, 9);
  for (int department = 1; department <= static_cast<int>(std::size(kDepartments)); ++department)
    out += Byte(department) + Byte(kDepartments[department - 1].group) + Name(kDepartments[department - 1].name) +
           Triple(DepartmentSales(day.plus, day.sales, department));
  return out;
}

Bytes PluRecord(const Plu& plu, const PluSale& sale) {
  return Code(plu.code) + Name(plu.name) + Byte(plu.department) + Byte(plu.group) + Quantity(plu.stockMilli * 10) +
         Triples(sale);
}

Bytes PlusReport(const Day& day) {
  Bytes out = Byte(static_cast<int>(std::size(kDepartments))) + NameList(kDepartments, std::size(kDepartments)) +
              PluGroupNames();
  // One record for each PLU, in catalogue order.
  for (size_t i = 0; i < day.plus.size(); ++i) out += PluRecord(day.plus[i], day.sales[i]);
  return out;
}

Bytes UrgentPlusReport(const Day& day) {
  Bytes out = Byte(static_cast<int>(std::size(kDepartments))) + NameList(kDepartments, std::size(kDepartments));
  // Only PLUs picked out by UrgentPlus, each without its name.
  for (size_t i : UrgentPlus(day.plus)) out += Code(day.plus[i].code) + Byte(day.plus[i].department) + Triples(day.sales[i]);
  return out;
}

Bytes HourlyReport(const Day& day) {
  Bytes out;
  // All 24 hours are written, but MakePluSales only uses hours 8 to 19, so the other slots are
  // zero.
  for (int hour = 0; hour < 24; ++hour) {
    Sale total;
    for (const PluSale& sale : day.sales)
      if (sale.hour == hour) total = Add(total, Total(sale));
    out += SignedCount(total.count) + Amount(total.amount);
  }
  return out;
}

Bytes OpenTablesReport() {
  Bytes out;
  // Balances here are the catalogue values; the daily OpenTables adds the day variant to them.
  for (const OpenTable& table : kOpenTables) out += Byte(table.table) + ClerkByte(table.clerk) + Amount(table.balance);
  return out;
}

// The training clerk rang up a few items; the register reports them apart.
Bytes TrainingClerksReport(const Day& day) {
  const int departments = static_cast<int>(std::size(kDepartments));
  Bytes out = Byte(0) + Byte(departments) + NameList(kGroups, 9) + NameList(kDepartments, std::size(kDepartments)) +
              PluGroupNames();
  std::vector<PluSale> training(day.sales.size());
  // Only PLUs 0, 40, 80 and so on copy the day's sales; every other entry stays a zero sale.
  for (size_t i = 0; i < day.plus.size(); i += 40) training[i] = day.sales[i];
  for (int clerk = 1; clerk <= static_cast<int>(std::size(kClerks)); ++clerk) {
    if (kClerks[clerk - 1].type != 2) continue;
    // Every entry gets this clerk, so each training clerk is shown the same sales, and the zero
    // entries add nothing, not even a customer.
    for (size_t i = 0; i < training.size(); ++i) training[i].clerk = clerk;
    out += Byte(clerk) + Name(kClerks[clerk - 1].name) + Count(0) + FinancialBlock(FiguresOf(day.plus, training, clerk));
  }
  // 0xFF ends the clerk part before the department triples.
  out += Byte(0xFF);
  for (int department = 1; department <= departments; ++department)
    out += Byte(department) + Byte(kDepartments[department - 1].group) +
           Triple(DepartmentSales(day.plus, training, department));
  for (size_t i = 0; i < day.plus.size(); i += 40) out += PluRecord(day.plus[i], training[i]);
  return out;
}

Bytes Journal(bool separators) {
  Bytes out;
  // Each line goes into a 24-wide text field, followed by CR LF only when `separators` is set.
  for (const std::string& line : JournalLines()) out += Text(line, 24) + (separators ? "\r\n" : "");
  return out;
}

std::string Money(int64_t cents) {
  char text[32];
  // e.g. 1234 cents gives "12.34".
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100), static_cast<long long>(cents % 100));
  return text;
}

std::string JournalItem(const std::string& name, const std::string& amount) {
  // The name is cut to 23 - width and padded to 24 - width, so at least one space stays before the
  // amount; e.g. amount "12.34" leaves up to 18 name characters, padded to 19, making 24 in all.
  std::string line = name.substr(0, 23 - amount.size());
  line.resize(24 - amount.size(), ' ');
  return line + amount;
}

}  // namespace

std::vector<PluSale> MakePluSales(const std::vector<Plu>& plus, int variant) {
  std::vector<PluSale> sales;
  for (size_t i = 0; i < plus.size(); ++i) {
    const Plu& plu = plus[i];
    const int index = static_cast<int>(i);
    PluSale sale{};
    // Units run from 1 to 9, and each full block of nine variants adds 9; e.g. index 2 at variant
    // 0 gives (14 % 9) + 1 = 6.
    int units = (index * 7 + variant * 5) % 9 + 1 + 9 * (variant / 9);
    // Fruit and vegetables are weighed: half kilograms.
    if (IsWeighed(plu.department)) {
      // A weighed PLU sells units and a half; e.g. 6 units at price1 250 give values 65000, 250 *
      // 13 / 2 = 1625, and 7.
      sale.level[0] = {units * 10000 + 5000, static_cast<int64_t>(plu.price1) * (2 * units + 1) / 2, units + 1};
    } else {
      sale.level[0] = {units * 10000, static_cast<int64_t>(plu.price1) * units, units};
    }
    int second = index % 3;
    // The second level sells index % 3 units at price2, and the third sells one unit at price3 for
    // every fifth PLU.
    sale.level[1] = {second * 10000, static_cast<int64_t>(plu.price2) * second, second};
    int third = index % 5 == 0 ? 1 : 0;
    sale.level[2] = {third * 10000, static_cast<int64_t>(plu.price3) * third, third};
    // Clerks cycle from 1 to 4, and hours fall between 8 and 19, both shifted by the variant.
    sale.clerk = (index + variant) % 4 + 1;
    sale.hour = 8 + (index + variant * 3) % 12;
    sales.push_back(sale);
  }
  return sales;
}

Sale DepartmentSales(const std::vector<Plu>& plus, const std::vector<PluSale>& sales, int department, int clerk) {
  Sale total;
  // The loop stops at the shorter of the two vectors; clerk 0 totals every clerk.
  for (size_t i = 0; i < plus.size() && i < sales.size(); ++i)
    if (plus[i].department == department && (clerk == 0 || sales[i].clerk == clerk)) total = Add(total, Total(sales[i]));
  return total;
}

std::vector<size_t> UrgentPlus(const std::vector<Plu>& plus) {
  std::vector<size_t> urgent;
  for (size_t i = 0; i < plus.size(); ++i)
    if (plus[i].stockMilli < 30000) urgent.push_back(i);
  return urgent;
}

std::vector<std::string> JournalLines() {
  std::vector<std::string> lines;
  std::vector<Plu> plus = MakePlus();
  // Five receipts of eight lines each: a store message, a header, three items, TOTAL, CASH and the
  // clerk line.
  for (int receipt = 1; receipt <= 5; ++receipt) {
    lines.push_back(kStoreMessages[0]);
    char header[32];
    std::snprintf(header, sizeof header, "11/12/2026 18:%02d  #%04d", 10 + receipt, receipt);
    lines.push_back(header);
    int64_t total = 0;
    for (int item = 0; item < 3; ++item) {
      // Items sit at (receipt * 37 + item * 11) % 200, e.g. 37, 48 and 59 for receipt 1, so
      // MakePlus must return at least 200 PLUs.
      const Plu& plu = plus[static_cast<size_t>((receipt * 37 + item * 11) % 200)];
      lines.push_back(JournalItem(plu.name, Money(plu.price1)));
      total += plu.price1;
    }
    lines.push_back(JournalItem("TOTAL", Money(total)));
    lines.push_back(JournalItem("CASH", Money(total)));
    // kClerks[receipt % 4] gives receipts 1 to 5 the clerks at positions 1, 2, 3, 0 and 1.
    lines.push_back(std::string("CLERK ") + kClerks[receipt % 4].name);
  }
  return lines;
}

// Each name is paired by position with an entry of `contents` in WriteDemoReports.
const DemoReportFile kDemoReportFiles[] = {
    {"FINC1830.ECR", "financial"},
    {"ALCL1830.ECR", "all clerks"},
    {"DPCS1830.ECR", "clerk sales, item by item"},
    {"DPCS1831.ECR", "clerk sales by department"},
    {"ALDP1830.ECR", "all departments"},
    {"ALPL1830.ECR", "all PLUs"},
    {"MTPL1830.ECR", "urgent PLUs"},
    {"HOUR1830.ECR", "hourly"},
    {"OTAC1830.ECR", "open tables"},
    {"ATCL1830.ECR", "training clerks"},
    {"FLEJ1830.ECR", "journal, lines ended with CR LF"},
    {"EJ1830.ECR", "real-time journal, lines without separators"},
};
const size_t kDemoReportFileCount = std::size(kDemoReportFiles);

// A day's report of every kind: the grand totals take the layouts of their
// daily reports, the journals the demo journal.
struct DailyReport {
  const char* code;
  // Takes the Day so that a builder can vary with its variant.
  Bytes (*make)(const Day& day);
};
// The day's journal ends with the number of its Z reset; its open tables
// grow by a cent a day.
Bytes DayLine(const Day& day) { return Text("Z RESET " + std::to_string(day.variant + 1), 24); }
// The Z reset line gets its own CR LF, like every journal line before it.
Bytes JournalWithSeparators(const Day& day) { return Journal(true) + DayLine(day) + "\r\n"; }
Bytes JournalWithoutSeparators(const Day& day) { return Journal(false) + DayLine(day); }
Bytes OpenTables(const Day& day) {
  Bytes out;
  for (const OpenTable& table : kOpenTables)
    out += Byte(table.table) + ClerkByte(table.clerk) + Amount(table.balance + day.variant);
  return out;
}
// Several codes share a builder; the code becomes the front of the file name.
const DailyReport kDailyReports[] = {
    {"FINC", FinancialReport},      {"ALCL", ClerksReport},        {"DPCS", ItemisedClerkSales},
    {"ALDP", DepartmentsReport},    {"ALPL", PlusReport},          {"MTPL", UrgentPlusReport},
    {"HOUR", HourlyReport},         {"OTAC", OpenTables},          {"OT1C", OpenTables},
    {"FLEJ", JournalWithSeparators}, {"LAEJ", JournalWithSeparators}, {"OLEJ", JournalWithSeparators},
    {"DAEJ", JournalWithSeparators}, {"ATCL", TrainingClerksReport}, {"FIGT", FinancialReport},
    {"ACGT", ClerksReport},         {"ADGT", DepartmentsReport},   {"APGT", PlusReport},
    {"ATCG", ClerksReport},         {"EJ", JournalWithoutSeparators},
};
// Ties the table's length to kDailyReportKinds.
static_assert(std::size(kDailyReports) == kDailyReportKinds, "one report of every kind");

}  // namespace demo

bool WriteDemoDay(const std::wstring& folder, int month, int day, int variant) {
  using namespace demo;
  // One Day is built and shared by every report of that date.
  const Day sales(variant);
  char stamp[16];
  // e.g. month 3, day 7 gives "03072130.ECR", so the financial file is "FINC03072130.ECR".
  std::snprintf(stamp, sizeof stamp, "%02d%02d2130.ECR", month, day);
  for (const DailyReport& report : kDailyReports) {
    const std::string name = std::string(report.code) + stamp;
    // The loop stops at the first failed write, and files already written stay.
    if (!platform::WriteFileAtomic(platform::JoinPath(folder, platform::Utf8ToWide(name)), report.make(sales)))
      return false;
  }
  return true;
}

bool WriteDemoReports(const std::wstring& folder) {
  using namespace demo;
  // A default Day is variant 0.
  const Day day;
  const Bytes contents[] = {FinancialReport(day),      ClerksReport(day),      ItemisedClerkSales(day),
                            PositionalClerkSales(day), DepartmentsReport(day), PlusReport(day),
                            UrgentPlusReport(day),     HourlyReport(day),      OpenTablesReport(),
                            TrainingClerksReport(day), Journal(true),          Journal(false)};
  // The check covers only the count; the order of `contents` must still match kDemoReportFiles
  // entry by entry.
  static_assert(std::size(contents) == std::size(kDemoReportFiles), "one content per file");
  for (size_t i = 0; i < kDemoReportFileCount; ++i) {
    std::string name = kDemoReportFiles[i].name;
    // The name is widened one char at a time, which only keeps its meaning for ASCII names like
    // those in kDemoReportFiles.
    if (!platform::WriteFileAtomic(platform::JoinPath(folder, std::wstring(name.begin(), name.end())), contents[i]))
      return false;
  }
  return true;
}
