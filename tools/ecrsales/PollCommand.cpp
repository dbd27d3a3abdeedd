/*
 * Runs the poll command: opens the model library once, reads the configuration and checks it
 * against the reports that library offers, then polls each register in turn with PollOneRegister.
 * Each register's summary line goes to standard output, while transfer and progress messages go to
 * standard error. A failed register sets its bit in a mask that is added to kPollFailedBase to
 * form the exit status. A configuration with any problem stops the command before any register is
 * polled.
 */
#include "PollCommand.h"

#include <algorithm>
#include <cstdio>

#include "SalesCommand.h"
#include "SalesPoll.h"
#include "common/Profile.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

const char kPollUsage[] = R"(Usage: ecrsales poll CONFIG [--db ADDRESS] [--library PATH]

Polls registers unattended (for a systemd timer or cron): for each register
of CONFIG it receives the configured reports through Sendrix, keeps a file
they replace in the data folder's history, converts them to CSV (into the
data folder's CSV folder) and imports them into the sales database. A
register that fails does not stop the others; each gets a line on standard
output ("NAME: ok, received ..." or "NAME: failed, ...").

CONFIG is an INI file with one section per register, named as the register:
  [shop-1]
  Folder=/srv/ecr/shop-1      the data folder (required)
  Port=/dev/ttyUSB0           the port, as ecrtool --port takes it (required)
  Baud=19200                  the baud rate (default 19200)
  Reports=FINC ALDP OT1C:1    the reports, CODE[:FIRST[:LAST]] as ecrtool
                              receive --report takes them (required)
  Mode=Z                      Z: the register clears the reports it sends
                              (Z resets, the default); X: X readings
  Database=postgresql://...   this register's database (default: --db, else
                              as ecrsales --help says)
A relative Folder= or database file is taken from CONFIG's folder.

Sendrix is the one Tillora.ini in the current folder names ([EXEC PATH]
Sendrix), else the one beside ecrsales.

Options:
  --db ADDRESS      the database of registers without Database=
  --library PATH    the model library (default: Arvodll.so beside ecrsales)
  -h, --help        show this text

Exit codes: 0 every register was polled, 1 usage error or a bad CONFIG
(nothing polled), 3 the model library could not be used; 16 and above:
some registers failed, 16 plus 1 for the first section, 2 for the second,
4, 8, 16, 32 for the third to sixth and 64 for the seventh or any later one.
)";

namespace {

const wchar_t kSettingsFile[] = L"Tillora.ini";

// Prints the message with the program's prefix and hands back the code unchanged, so callers can
// return it directly; a code of 0 is passed when only the message is wanted.
int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "ecrsales: %s\n", message.c_str());
  return code;
}

// Takes [EXEC PATH] Sendrix from Tillora.ini in the current folder; when that is empty, "Sendrix"
// is appended directly to the text of the executable's folder.
std::string TransferProgram() {
  const std::wstring named = ReadProfileString(kSettingsFile, L"EXEC PATH", L"Sendrix");
  return named.empty() ? platform::WideToUtf8(platform::ExecutableFolder()) + "Sendrix" : platform::WideToUtf8(named);
}

// The index is clamped at 6, so the first register gives 1, the seventh 64, and the ninth also 64;
// the mask never exceeds 127, and the exit status never exceeds 16 + 127 = 143.
int FailedBit(size_t index) { return 1 << std::min<size_t>(index, 6); }

}  // namespace

int RunPollCommand(const std::string& config, const std::string& database, const std::string& library) {
  CLibrarySession session;
  std::string error;
  const std::wstring libraryPath = library.empty() ? CModelLibrary::DefaultPath() : platform::Utf8ToWide(library);
  // The library is opened before the configuration is read, because ReadPollConfig checks the
  // configured report codes against OfferedReports(session).
  if (!session.Open(libraryPath, kAllExportsRequired, error)) return Fail(SALES_FAILED, error);
  std::vector<PollRegister> registers;
  std::vector<std::string> problems;
  if (!ReadPollConfig(platform::Utf8ToWide(config), OfferedReports(session), registers, problems)) {
    // Fail is used here only to print; each problem is prefixed with the CONFIG path, and all of
    // them are printed before the single usage exit.
    for (const std::string& problem : problems) Fail(0, config + ": " + problem);
    return SALES_USAGE;
  }
  // The log writes to standard error, so standard output holds only the one summary line per
  // register.
  const PollEnvironment environment{libraryPath, TransferProgram(), database,
                                    [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }};
  int failed = 0;
  for (size_t i = 0; i < registers.size(); ++i) {
    const PollResult result = PollOneRegister(session, registers[i], environment);
    std::printf("%s\n", result.summary.c_str());
    // Flushed after every register, so that a reader of the output sees each line while later
    // registers are still being polled.
    std::fflush(stdout);
    if (!result.ok) failed |= FailedBit(i);
  }
  // Example: if the first and third registers fail, failed = 1 | 4 = 5, and the exit status is 16
  // + 5 = 21.
  return failed ? kPollFailedBase + failed : SALES_OK;
}
