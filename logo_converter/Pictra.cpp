// Pictra: turns a picture into a register logo file, as the main tool's logo
// conversion asks with eight arguments, and ends with its result code.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "logo_converter/PictraRun.h"
#include "platform/StopRequest.h"

namespace {

// The text ends with a colon because PrintUsage follows it with one line per entry of the
// exit-status table.
const char kUsage[] =
    "Usage: Pictra [--size WxH] FOLDER/ INPUT OUTPUT P1 P2 P3 P4 P5\n"
    "\n"
    "Turns the picture FOLDER/INPUT into the register logo file FOLDER/OUTPUT.\n"
    "\n"
    "  FOLDER/  the picture folder, usually with a trailing \"/\"; double quotes\n"
    "           at the ends of any argument are removed\n"
    "  INPUT    the picture: any format Qt reads (BMP, PNG, JPEG, GIF, ...);\n"
    "           its name is matched in the folder ignoring case\n"
    "  OUTPUT   the logo file to write into the folder (e.g. LOGO_E7H.ECR)\n"
    "  P1       arrangement of the dots of each row in the file:\n"
    "             0  bytes from the right end of the row, bit 0 the leftmost dot\n"
    "             1  bytes from the left, the most significant bit leftmost\n"
    "             2  bytes from the right end, the most significant bit leftmost\n"
    "             other  bytes from the left, bit 0 the leftmost dot\n"
    "  P2       0 threshold (drawings, text, one-bit pictures: darker than\n"
    "           mid-grey prints), 1 error diffusion (photographs)\n"
    "  P3 P4 P5 whole numbers, accepted and ignored\n"
    "\n"
    "The logo has the picture's size in dots, a width that is not a multiple\n"
    "of 8 padded with white on the right. Rows run from the top, one bit a dot,\n"
    "a set bit a printed (black) dot; transparent parts count as white. The file\n"
    "is written to a temporary file in the folder and renamed into place when\n"
    "complete; a failure or a cancel leaves no file behind.\n"
    "\n"
    "  --size WxH  fit the picture into a logo of W x H dots keeping its\n"
    "              proportions, centred on white (W a multiple of 8), e.g.\n"
    "              --size 288x216 for the header logo, 288x108 for the footer\n"
    "  --test-row-delay MS\n"
    "              for tests only: wait MS milliseconds before each row, so a\n"
    "              test can cancel a conversion that is under way\n"
    "  --help      show this text\n"
    "\n"
    "SIGTERM or SIGINT cancels the conversion. The last line on standard output\n"
    "is \"result 0x%08x\" with the result code; the exit status stands for it:\n";

void PrintUsage() {
  std::fputs(kUsage, stdout);
  // Taken from the same table that ExitStatusFromPictraResult reads, so the help always matches
  // the real statuses.
  for (const PictraExitStatus& entry : kPictraExitStatuses)
    std::printf("  %d  0x%08x  %s\n", entry.nExitStatus, entry.nResult, entry.szMeaning);
}

}  // namespace

int main(int argc, char** argv) {
  // Installed before anything else, so a signal at any later point is seen by StopRequested.
  platform::InstallStopRequestHandlers();
  PictraRequest request;
  std::string message;
  // Stays the bad-arguments code when parsing fails.
  uint32_t result = PICTRA_BAD_ARGUMENTS;
  // argv[0], the program's own name, is left out.
  if (!ParsePictraArgs(std::vector<std::string>(argv + 1, argv + argc), request, message)) {
    message += "\n(Pictra --help explains the command line)";
  } else if (request.bHelp) {
    PrintUsage();
    // Help exits with 0 and prints no result line.
    return 0;
  } else {
    // Set by --test-row-delay; 0 means no wait.
    const std::chrono::milliseconds rowDelay(request.nRowDelayMs);
    result = RunPictra(
        request,
        [rowDelay] {
          if (rowDelay.count()) std::this_thread::sleep_for(rowDelay);
          return !platform::StopRequested();
        },
        message);
  }
  // Success goes to standard output and failures to standard error with the "Pictra: " prefix;
  // either way the result line comes last on standard output.
  if (result == PICTRA_DONE)
    std::printf("%s\n", message.c_str());
  else
    std::fprintf(stderr, "Pictra: %s\n", message.c_str());
  std::printf("result 0x%08x\n", result);
  // A code not in the table gives exit status 0xFF.
  return ExitStatusFromPictraResult(result);
}
