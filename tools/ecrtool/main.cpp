/*
 * Transfer commands get the command line first and end the program when they take it; otherwise
 * the options are parsed and help prints both usage sections.
 */
#include <cstdio>

#include "EcrTool.h"
#include "TransferCommands.h"

int main(int argc, char** argv) {
  int status = EXIT_OK;
  if (RunTransferCommand(argc, argv, status)) return status;
  ToolOptions options;
  std::string error;
  if (!ParseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "ecrtool: %s; see ecrtool --help\n", error.c_str());
    return EXIT_USAGE;
  }
  if (options.bHelp) {
    std::fputs(UsageText(), stdout);
    std::fputs(TransferUsageText(), stdout);
    return EXIT_OK;
  }
  return RunTool(options);
}
