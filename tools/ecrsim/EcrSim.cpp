// ecrsim: a cash register on a pseudo-terminal, for tests, benchmarks and for
// trying the toolkit without a register. It prints the device path of its end
// of the line and serves transfers from and to a folder that plays the
// register's memory, with faults injected on request.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/StopRequest.h"
#include "tools/ecrsim/RegisterLine.h"
#include "tools/ecrsim/RegisterMemory.h"
#include "tools/ecrsim/RegisterSession.h"

namespace {

const char kUsage[] =
    "Usage: ecrsim [OPTIONS]\n"
    "\n"
    "Simulates a cash register on a pseudo-terminal. The first line on standard\n"
    "output is the device path to give the transfer program (Sendrix) as its\n"
    "port. Runs until SIGTERM, SIGINT or SIGHUP, or with --once for one transfer\n"
    "(then it ends once the PC has closed the line, so that its last reply is\n"
    "read, or after 5 seconds).\n"
    "\n"
    "The register's memory is a folder: a file sent with command 0xD0 is stored\n"
    "under the name of its item (1 S_MODE.ECR, 2 GRP_HEAD.ECR, 3 GRP_FOOT.ECR,\n"
    "4 PRG_MODE.ECR, 5 DEPT.ECR, 6 PLU.ECR, 7 CLERK.ECR; 5 to 7 with the 2-byte\n"
    "record count sent first on its own). Command 0xD9 is answered with the\n"
    "item's file, or for a report number (16 FINC, 17 ALCL, 18 DPCS, 19 ALDP,\n"
    "20 ALPL, 21 MTPL, 22 HOUR, 23 OTAC, 24 OT1C, 25 FLEJ, 26 LAEJ, 27 OLEJ,\n"
    "28 DAEJ, 31 ATCL, 32 FIGT, 33 ACGT, 35 ADGT, 36 APGT, 47 ATCG) with the\n"
    "newest file CODE*.ecr in the folder. An item without a file is refused.\n"
    "Four bytes that are no reply where the PC's reply to a data frame is due\n"
    "are taken as the PC's next command: the transfer is abandoned and the\n"
    "command served.\n"
    "\n"
    "  --folder DIR        the register's memory (default: the current directory)\n"
    "  --link PATH         also make PATH a symbolic link to the device\n"
    "  --once              serve one transfer, then end\n"
    "  --baud N            pace the line at N baud, 8O1 (11 bits a character)\n"
    "  --quiet             no log of transfers on standard error\n"
    "Faults:\n"
    "  --nak N             answer the first N tries of every frame with NAK\n"
    "  --bad-reply-sum N   then answer N tries with an ACK whose checksum is wrong\n"
    "  --refuse N          answer the N-th frame of a transfer with 0x0B (refused)\n"
    "  --silent-after N    stop answering after N frames of a transfer\n"
    "  --bad-frames KINDS  before every data frame sent, one invalid copy of each\n"
    "                      kind in the comma list: odd (odd character count),\n"
    "                      char (a character outside 0x30..0x3F), sum (wrong sum)\n"
    "  --help              show this text\n";

// A baud rate of 0 leaves the line unpaced. The folder defaults to the current directory, and
// every fault count starts at 0.
struct Options {
  std::string strFolder = ".";
  std::string strLink;
  bool bOnce = false;
  bool bQuiet = false;
  uint32_t nBaudRate = 0;
  FaultOptions faults;
};

// How long --once waits for the PC to close the line after the transfer.
constexpr int kPcCloseLimitMs = 5000;

// strtol must consume the whole text, and the number must lie in 0..1000000. "", "12x" and "-1"
// are rejected; leading blanks are accepted by strtol.
bool ParseCount(const char* text, int& value) {
  char* end = nullptr;
  long number = std::strtol(text, &end, 10);
  if (end == text || *end || number < 0 || number > 1000000) return false;
  value = static_cast<int>(number);
  return true;
}

// Splits the text at commas; each piece must be odd, char or sum, and it sets its flag. An empty
// piece is rejected, so "" and "odd," both fail; a repeated kind is harmless.
bool ParseBadFrames(const std::string& kinds, FaultOptions& faults) {
  size_t start = 0;
  while (start <= kinds.size()) {
    size_t comma = kinds.find(',', start);
    std::string kind = kinds.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (kind == "odd") faults.bOddFrames = true;
    else if (kind == "char") faults.bBadCharFrames = true;
    else if (kind == "sum") faults.bBadSumFrames = true;
    else return false;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

// 0 to go on, else the exit status (2 for a usage error).
int ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    bool bTakesValue = option != "--once" && option != "--quiet" && option != "--help";
    if (option == "--help") {
      std::fputs(kUsage, stdout);
      return -1;
    }
    if (bTakesValue && !value) {
      std::fprintf(stderr, "ecrsim: %s needs a value (see --help)\n", option.c_str());
      return 2;
    }
    int baud = 0;
    bool bOk = true;
    if (option == "--once") options.bOnce = true;
    else if (option == "--quiet") options.bQuiet = true;
    else if (option == "--folder") options.strFolder = value;
    else if (option == "--link") options.strLink = value;
    else if (option == "--baud") bOk = ParseCount(value, baud) && baud > 0;
    else if (option == "--nak") bOk = ParseCount(value, options.faults.nNakTries);
    else if (option == "--bad-reply-sum") bOk = ParseCount(value, options.faults.nBadSumTries);
    else if (option == "--refuse") bOk = ParseCount(value, options.faults.nRefuseFrame);
    else if (option == "--silent-after") bOk = ParseCount(value, options.faults.nSilentAfter);
    else if (option == "--bad-frames") bOk = ParseBadFrames(value, options.faults);
    else {
      std::fprintf(stderr, "ecrsim: unknown option %s (see --help)\n", option.c_str());
      return 2;
    }
    if (option == "--baud") options.nBaudRate = static_cast<uint32_t>(baud);
    if (!bOk) {
      std::fprintf(stderr, "ecrsim: invalid value for %s: %s\n", option.c_str(), value);
      return 2;
    }
    // Skips the value that this option consumed.
    if (bTakesValue) ++i;
  }
  return 0;
}

// Any existing path is removed first, so that create_symlink does not fail on it. The error of a
// failed removal, for instance when nothing was there, is replaced by create_symlink's result, so
// only the link creation decides the answer.
bool MakeLink(const std::string& link, const std::string& device, std::error_code& error) {
  std::filesystem::remove(link, error);
  std::filesystem::create_symlink(device, link, error);
  return !error;
}

// Errors are ignored; with no --link, nothing is done.
void RemoveLink(const std::string& link) {
  std::error_code ignored;
  if (!link.empty()) std::filesystem::remove(link, ignored);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int status = ParseOptions(argc, argv, options);
  // -1 means help was shown, which is a successful exit.
  if (status != 0) return status < 0 ? 0 : status;

  CRegisterLine line;
  if (!line.Create(options.nBaudRate)) {
    std::fprintf(stderr, "ecrsim: cannot create a pseudo-terminal: %s\n", std::strerror(errno));
    return 1;
  }
  // A close request ends the wait for the PC, so that the link is removed.
  platform::InstallStopRequestHandlers();
  std::error_code linkError;
  if (!options.strLink.empty() && !MakeLink(options.strLink, line.DevicePath(), linkError)) {
    std::fprintf(stderr, "ecrsim: cannot make the link %s: %s\n", options.strLink.c_str(),
                 linkError.message().c_str());
    return 1;
  }
  // The device path is the first line of output and is flushed at once, so a caller can read the
  // port before any transfer is served.
  std::printf("%s\n", line.DevicePath().c_str());
  std::fflush(stdout);

  CRegisterMemory memory(options.strFolder);
  CRegisterSession session(line, memory, options.faults, options.bQuiet ? nullptr : stderr);
  // Serves one transfer per pass. The loop ends when the line fails, after one pass with --once,
  // or once a stop is requested.
  bool bLineOk;
  do {
    bLineOk = session.ServeOne();
  } while (bLineOk && !options.bOnce && !platform::StopRequested());
  // With --once, waits up to kPcCloseLimitMs for the PC to close its end, so that the last reply
  // is read before the pseudo-terminal goes away.
  if (bLineOk && options.bOnce) line.AwaitPcClose(kPcCloseLimitMs);
  RemoveLink(options.strLink);
  // A stop request exits 0 even when it cut the line short; otherwise only a line failure gives 1.
  return bLineOk || platform::StopRequested() ? 0 : 1;
}
