// EcrTillora: programs an electronic cash register from the PC and collects
// its sales reports. Settings come from Tillora.ini in its working folder.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/WorkingFolder.h"
#include "main_tool/shell/EcrTilloraApp.h"
#include "main_tool/shell/StartFolder.h"

namespace {

// Printed for --help or -h.
const char kUsage[] =
    "Usage: EcrTillora [--folder DIR] [--help]\n"
    "\n"
    "Programs an electronic cash register from this PC and collects its sales\n"
    "reports. It works in one folder: it reads and, at exit, writes Tillora.ini\n"
    "there, and resolves every relative path (data folder, caption folder, model\n"
    "list Ecr.lst, pictures) from there. That folder is DIR when given, else the\n"
    "current directory when it holds Tillora.ini, else a folder of its own,\n"
    "~/.local/share/EcrTillora, made on the first start.\n"
    "\n"
    "  --folder DIR  work in DIR, making it with what a first start needs\n"
    "\n"
    "Without a display, run it under a virtual one:  xvfb-run -a EcrTillora\n"
    "or draw offscreen:  QT_QPA_PLATFORM=offscreen EcrTillora\n";

// Any one of the three variables counts when it is set and non-empty. QT_QPA_PLATFORM counts too,
// so an offscreen run passes.
bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    // Help is checked before anything else and wins wherever it appears, so it works without a
    // display and before argument errors.
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  if (!HasDisplay()) {
    std::fputs("EcrTillora: no display found (DISPLAY is not set).\n"
               "Run it under a virtual display:  xvfb-run -a EcrTillora\n", stderr);
    // Exit code 2 marks a missing display; 1 is used for bad arguments and for a refused working
    // folder.
    return 2;
  }
  WorkingFolderRequest request;
  std::string error;
  // Parsed before QApplication exists, so an error can only go to stderr, not to a message box.
  if (!RequestFromCommandLine(argc, argv, request, error)) {
    std::fprintf(stderr, "EcrTillora: %s\n", error.c_str());
    return 1;
  }
  QApplication application(argc, argv);
  // Must follow QApplication, since the folder prompt shows message boxes. The application object
  // comes only after it, because Tillora.ini and every relative path are read from the current
  // directory set here.
  if (!EnterWorkingFolder(request)) return 1;
  CEcrTilloraApp app;
  return app.Run();
}
