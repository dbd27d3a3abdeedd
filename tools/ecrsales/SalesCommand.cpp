/*
 * Parses the ecrsales command line into Options and dispatches to import, summary or poll. The
 * first word that is not an option becomes the command. Every later such word lands in folders,
 * which holds the data folders, poll's CONFIG, or a stray summary argument. With -h or --help, a
 * known command prints its own usage instead of running, and anything else prints the general
 * usage. Each command answers a SalesExit code; poll can also answer one of its own failure codes
 * from kPollFailedBase upward.
 */
#include "SalesCommand.h"

#include <cstdio>

#include "PollCommand.h"
#include "common/LibrarySession.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "sales/ReadingTime.h"
#include "sales/SalesImport.h"
#include "sales/SalesSummary.h"

namespace {

// The report store is the library's object of this window number and kind.
constexpr int kReportStoreWindow = 3;
constexpr int kReportStoreKind = 3;

const char kUsage[] = R"(Usage: ecrsales import DATA... [--db ADDRESS] [--register NAME] [--z|--x] [--date YYYY-MM-DD]
       ecrsales summary --from DATE --to DATE [--db ADDRESS] [--register NAME] [--by KIND]
       ecrsales poll CONFIG [--db ADDRESS]
       ecrsales COMMAND --help

Keeps the register's reports of many days and registers in one database.
Run "ecrsales import --help", "ecrsales summary --help" or "ecrsales poll
--help" for each command.

The database is Sales.db beside Tillora.ini in the current folder, or the
one named by [SALES] Database= in that Tillora.ini; --db names another.
A database is an SQLite file, or a PostgreSQL server's database given by
its address, e.g. postgresql://user@host/sales (the same tables, so that the
registers of many shops, imported by many PCs, land in one place).
)";

const char kImportUsage[] = R"(Usage: ecrsales import DATA... [--db ADDRESS] [--register NAME] [--z|--x] [--date YYYY-MM-DD]

Imports the report files (FINC*.ECR, ALDP*.ECR, ...) of each data folder into
the sales database. Each file is one reading, stored whole or not at all; a
file imported before (the same content) is not counted twice, and a file that
cannot be read, or is shorter than its own counts say, is reported and skipped.

Options:
  --db ADDRESS      the database file (default: see ecrsales --help)
  --register NAME   the register the folder's reports come from (default:
                    the data folder's name; only with one folder)
  --z               the reports are Z resets (the default)
  --x               the reports are X readings: they count only while no
                    later Z reset of the same kind exists
  --date DATE       the reading date (YYYY-MM-DD) instead of the one in the
                    file name (month and day) or the file's time
  --library PATH    the model library (default: Arvodll.so beside ecrsales)
  -h, --help        show this text

Exit codes: 0 done, 1 usage error, 2 some files were skipped, 3 a folder,
the database or the model library could not be used.
)";

const char kSummaryUsage[] = R"(Usage: ecrsales summary --from DATE --to DATE [--db ADDRESS] [--register NAME] [--by KIND]

Prints a summary of the readings from DATE to DATE (YYYY-MM-DD, both
included) as CSV on standard output: UTF-8, a header line, amounts as whole
numbers of the smallest currency unit, quantities with three decimals.
Z resets are added up; an X reading only when it is the latest of its
register and kind and no Z reset followed it.

Options:
  --by KIND         day (the default), week (by its Monday), month,
                    department, plu, clerk, hour or media
  --register NAME   one register only (default: all)
  --db ADDRESS      the database file (default: see ecrsales --help)
  -h, --help        show this text

Exit codes: 0 done, 1 usage error, 3 the database could not be used.
)";

// Filled only by Parse. zReset starts true, so --z is the default, and by starts as "day"; an
// empty database or library means the default one.
struct Options {
  std::string command;
  std::vector<std::string> folders;
  std::string database, registerName, date, from, to, by = "day", library;
  bool zReset = true;
  bool help = false;
};

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "ecrsales: %s\n", message.c_str());
  return code;
}

// Options that take a value, and where the value goes.
std::string* ValueOption(Options& options, const std::string& name) {
  // Maps each valued option to a pointer-to-member of Options, so ValueOption can return the field
  // to fill; nullptr means the argument is not a valued option.
  const struct {
    const char* name;
    std::string Options::*target;
  } kValued[] = {{"--db", &Options::database}, {"--register", &Options::registerName}, {"--date", &Options::date},
                 {"--from", &Options::from},   {"--to", &Options::to},                 {"--by", &Options::by},
                 {"--library", &Options::library}};
  for (const auto& option : kValued)
    if (name == option.name) return &(options.*option.target);
  return nullptr;
}

// Arguments are tested in a fixed order: help, --z/--x, valued options, any other dash word (an
// error, even a lone "-"), then command, then folders. A later --z/--x or a repeated valued option
// overrides the earlier one. A value is taken verbatim even if it starts with '-': "--db --x" sets
// database to "--x".
bool Parse(const std::vector<std::string>& arguments, Options& options, std::string& error) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--z" || argument == "--x") {
      options.zReset = argument == "--z";
    } else if (std::string* target = ValueOption(options, argument)) {
      // The comma expression stores the message and returns false in one statement.
      if (i + 1 >= arguments.size()) return error = argument + " needs a value", false;
      *target = arguments[++i];
    } else if (!argument.empty() && argument[0] == '-') {
      return error = "unknown option " + argument, false;
    } else if (options.command.empty()) {
      options.command = argument;
    } else {
      options.folders.push_back(argument);
    }
  }
  return true;
}

// Resolution of the default address is left entirely to SalesDatabaseAddress, which is given the
// settings file name.
std::string DefaultDatabase() { return SalesDatabaseAddress(L"Tillora.ini"); }

bool OpenDatabase(const Options& options, CSalesDatabase& db, std::string& error) {
  return db.Open(options.database.empty() ? DefaultDatabase() : options.database, error);
}

// All argument checks come before the database is opened, and the database is opened before the
// library, so a usage error touches neither. Folders are imported in order into one shared
// ImportCounts; the first folder that fails aborts the run without printing the counts. Any
// skipped file turns the result into SALES_SKIPPED.
int Import(const Options& options) {
  if (options.folders.empty()) return Fail(SALES_USAGE, "no data folder given; see ecrsales import --help");
  if (!options.date.empty() && !IsDate(options.date)) return Fail(SALES_USAGE, "--date needs a date YYYY-MM-DD");
  if (!options.registerName.empty() && options.folders.size() > 1)
    return Fail(SALES_USAGE, "--register names the register of one data folder");
  CSalesDatabase db;
  std::string error;
  if (!OpenDatabase(options, db, error)) return Fail(SALES_FAILED, error);
  CLibrarySession library;
  const std::wstring libraryPath =
      options.library.empty() ? CModelLibrary::DefaultPath() : platform::Utf8ToWide(options.library);
  if (!library.Open(libraryPath, kReportExportsRequired, error)) return Fail(SALES_FAILED, error);
  CEcrData* store = library.DataFromWndNo(kReportStoreWindow);
  // The store must be the object of that window number and kind; only then is the static_cast
  // below to CEcrReport made.
  if (!store || store->m_nKind != kReportStoreKind) return Fail(SALES_FAILED, "the model library has no report store");

  const ImportOptions importOptions{options.registerName, options.zReset, options.date};
  ImportProgress progress;
  progress.report = [](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); };
  ImportCounts counts;
  for (const std::string& folder : options.folders) {
    // Native paths are converted with FromNativePath so the import sees the folder in the
    // platform's wide form.
    if (!ImportFolder(*static_cast<CEcrReport*>(store), db, platform::FromNativePath(folder), importOptions, progress,
                      counts, error))
      return Fail(SALES_FAILED, error);
  }
  std::printf("imported %d, imported before %d, skipped %d\n", counts.imported, counts.duplicates, counts.skipped);
  return counts.skipped ? SALES_SKIPPED : SALES_OK;
}

int Poll(const Options& options) {
  // Exactly one positional argument, the CONFIG, is accepted. The default database is resolved
  // here, so RunPollCommand always gets a concrete address for registers without Database=; an
  // empty library still means the default.
  if (options.folders.size() != 1) return Fail(SALES_USAGE, "poll takes one CONFIG file; see ecrsales poll --help");
  return RunPollCommand(options.folders.front(), options.database.empty() ? DefaultDatabase() : options.database,
                        options.library);
}

int Summary(const Options& options) {
  // Dates, the kind and the absence of extra arguments are all checked before the database is
  // opened, so a usage error never touches it.
  if (!IsDate(options.from) || !IsDate(options.to))
    return Fail(SALES_USAGE, "--from and --to need dates YYYY-MM-DD; see ecrsales summary --help");
  if (!IsSummaryKind(options.by)) return Fail(SALES_USAGE, "--by takes one of " + SummaryKinds());
  if (!options.folders.empty()) return Fail(SALES_USAGE, "unexpected argument " + options.folders.front());
  CSalesDatabase db;
  std::string error, csv;
  // Short-circuit: SummaryCsv runs only once the database is open, and both steps report through
  // the same error; nothing is written to standard output unless both succeed.
  if (!OpenDatabase(options, db, error) ||
      !SummaryCsv(db, options.by, SummaryFilter{options.from, options.to, options.registerName}, csv, error))
    return Fail(SALES_FAILED, error);
  std::fputs(csv.c_str(), stdout);
  return SALES_OK;
}

}  // namespace

// Parse errors take precedence over help, so "--help --bogus" is a usage error. With help, a known
// command prints its own text, while an unknown or missing command prints the general usage and
// exits 0.
int RunSalesCommand(const std::vector<std::string>& arguments) {
  Options options;
  std::string error;
  if (!Parse(arguments, options, error)) return Fail(SALES_USAGE, error + "; see ecrsales --help");
  if (options.command == "import") return options.help ? (std::fputs(kImportUsage, stdout), SALES_OK) : Import(options);
  if (options.command == "summary") return options.help ? (std::fputs(kSummaryUsage, stdout), SALES_OK) : Summary(options);
  if (options.command == "poll") return options.help ? (std::fputs(kPollUsage, stdout), SALES_OK) : Poll(options);
  if (options.help) return std::fputs(kUsage, stdout), SALES_OK;
  return Fail(SALES_USAGE, options.command.empty() ? "no command given; see ecrsales --help"
                                                   : "unknown command " + options.command + "; see ecrsales --help");
}
