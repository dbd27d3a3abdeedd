// Sendrix: moves one file between the data folder and the register over the
// serial link, as the main tool asks with ten arguments, and ends with the
// transfer's result code as its exit status.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/StopRequest.h"
#include "platform/TransferResult.h"
#include "transfer/RunEvents.h"
#include "transfer/SendrixRun.h"

namespace {

// Printed alone for --help or -h, before the trace file, the port or the lists are touched.
const char kUsage[] =
    "Usage: Sendrix [--trace FILE] PORT BAUD DIRECTION FOLDER ITEM EXT MODE FIRST LAST DELAY\n"
    "\n"
    "Moves one file between the data folder and the cash register.\n"
    "\n"
    "  PORT       serial device path (e.g. /dev/ttyUSB0), or a port number n for\n"
    "             /dev/ttyS(n-1); 0 means the register's USB adapter only. An\n"
    "             attached USB adapter (14c4:0003, then 14c4:0001) is always\n"
    "             tried first.\n"
    "  BAUD       baud rate (8 data bits, odd parity, 1 stop bit)\n"
    "  DIRECTION  0 receive from the register, 1 send to the register\n"
    "  FOLDER     data folder\n"
    "  ITEM       item number: its line in Sendrix.ini beside this program\n"
    "             (kind digit 0 table or 1 report, then the file's base name)\n"
    "  EXT        file extension, at most 3 characters (ECR)\n"
    "  MODE       1 send the first number, 2 the first and the last number\n"
    "  FIRST      first number (for a table file: 1 when it starts with a\n"
    "             record count, which is then sent first on its own)\n"
    "  LAST       last number (mode 2)\n"
    "  DELAY      accepted for compatibility; ignored\n"
    "\n"
    "Before its command it lets a register that is still sending (the rest of an\n"
    "abandoned transfer) finish: it drops what arrives until the line has been\n"
    "quiet for 100 ms plus four character times (at most 1 s plus two frames'\n"
    "line time).\n"
    "\n"
    "A received file goes to FILE.part and replaces FILE only when the transfer\n"
    "succeeded; a FILE.part that received nothing is removed. Reports are named\n"
    "after the time of reception (MMDDhhmm when Sendrix_RepName.ini exists beside\n"
    "this program, else hhmm).\n"
    "\n"
    "Progress is printed every 500 ms as done/total; the last line is\n"
    "\"result 0x%08x\" with the result code. SIGTERM, SIGINT or SIGHUP ends the\n"
    "transfer with the current result code (1 when nothing failed before).\n"
    "\n"
    "  --trace FILE  write every byte read and written to FILE in hexadecimal\n"
    "  --help        show this text\n"
    "\n"
    "Exit status: 0 done, 1 not completed, 0x21-0x28 argument and list errors\n"
    "(0x201-0x208), 0x41/0x42 port errors (0x401/0x402), 0x81-0x84 file errors\n"
    "(0x801-0x804), 0xA1 refused by the register (0x1001), 0xA2 a frame rejected\n"
    "five times (0x1002).\n";

// Arguments that are not options stay in tokens in their order, for the run to check as its ten
// values.
struct Options {
  bool bHelp = false;
  std::string strTrace;
  bool bTraceMissing = false;
  std::vector<std::string> tokens;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      options.bHelp = true;
    } else if (std::strcmp(argv[i], "--trace") == 0) {
      // A trailing --trace without a name only sets bTraceMissing; the run goes on without a
      // trace.
      if (i + 1 < argc) options.strTrace = argv[++i];
      else options.bTraceMissing = true;
    } else if (std::strncmp(argv[i], "--trace=", 8) == 0) {
      // The name starts after the 8-character prefix; an empty one means no trace, since main
      // opens only a non-empty name.
      options.strTrace = argv[i] + 8;
    } else {
      // Anything else, including other words that begin with '-', is a positional token.
      options.tokens.push_back(argv[i]);
    }
  }
  return options;
}

// The path this program was started by when it names one, else its own
// executable. The lists beside it belong to whoever started it by that path:
// an installed Sendrix linked into a working folder reads the Sendrix.ini that
// the main tool writes there, not one beside the read-only installed file.
std::wstring ProgramPath(const char* argv0) {
  const std::string invoked = argv0 ? argv0 : "";
  // A bare name such as "Sendrix" found by a PATH search holds no folder, so the executable's own
  // path is used instead; "./Sendrix" is taken as given.
  if (invoked.find('/') == std::string::npos) return platform::ExecutablePath();
  return platform::FromNativePath(invoked);
}

}  // namespace

int main(int argc, char** argv) {
  Options options = ParseOptions(argc, argv);
  if (options.bHelp) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  platform::IgnoreBrokenPipe();
  // Line buffering passes each progress line and the result line on as soon as it is complete,
  // also into a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // A missing trace name is reported but does not stop the run.
  if (options.bTraceMissing) std::fprintf(stderr, "Sendrix: --trace needs a file name\n");

  RunEnvironment environment;
  const std::wstring programPath = ProgramPath(argv[0]);
  // The trailing "/" lets file names be appended directly, as Prepare does with the marker name.
  environment.strProgramFolder = platform::NativePath(platform::FolderOf(programPath)) + "/";
  environment.strListPath = TransferListPath(platform::NativePath(programPath));
  std::FILE* trace = nullptr;
  // A trace file that cannot be opened is reported, and the run continues without one.
  if (!options.strTrace.empty()) {
    trace = std::fopen(options.strTrace.c_str(), "w");
    if (!trace)
      std::fprintf(stderr, "Sendrix: cannot write the trace file %s: %s\n", options.strTrace.c_str(),
                   std::strerror(errno));
  }
  environment.pTrace = trace;
  environment.pMessages = stderr;

  uint32_t nResult;
  {
    // This scope destroys the run, and with it the port that traces through the file, before the
    // file is closed.
    CRunEvents events(stdout);
    CSendrixRun run(events, environment);
    nResult = run.Execute(options.tokens);
  }
  if (trace) std::fclose(trace);
  // Printed after the run has ended, so it follows the last progress line.
  std::printf("result 0x%08x\n", nResult);
  // The exit status is a short form of the result code; per the usage text, 0x401 gives 0x41.
  return platform::ExitStatusFromTransferResult(nResult);
}
