// Keyvane's command line: the caption folder and the language code the main
// tool passes, or --pdf FILE with them for a sheet written without a window.
#pragma once

#include <string>

enum KeyvaneExit {
  KEYVANE_OK = 0,
  KEYVANE_USAGE = 1,       // bad command line
  KEYVANE_NO_DATA = 2,     // settings, model library or service-mode file missing
  KEYVANE_NOT_WRITTEN = 3, // the sheet could not be written
  KEYVANE_NO_DISPLAY = 4,  // the window has no display to go on
};

struct KeyvaneArgs {
  bool bHelp = false;
  std::wstring strPdfPath;  // empty: show the window
  // Empty when not given: the caption folder and language of Tillora.ini.
  std::wstring strCaptionFolder;
  std::wstring strLanguage;
};

// False with a message for a command line that is not one of the forms.
bool ParseKeyvaneArgs(int argc, const char* const* argv, KeyvaneArgs& args, std::string& error);
const char* KeyvaneUsage();
