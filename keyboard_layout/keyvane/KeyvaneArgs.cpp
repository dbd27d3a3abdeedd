/*
 * Parses Keyvane's command line into KeyvaneArgs in fixed passes. A help flag anywhere wins. Then
 * a leading --pdf is taken off, any other word starting with "--" is refused, and the remaining
 * count must match one of the two forms. Arguments are converted from UTF-8 and stripped of
 * surrounding double quotes before they are stored. KeyvaneUsage returns the help text.
 */
#include "keyboard_layout/keyvane/KeyvaneArgs.h"

#include <cstring>
#include <vector>

#include "platform/TextCodec.h"

namespace {

// An argument without the double quotes at its ends, as the main tool may
// quote a folder with blanks.
std::wstring Unquoted(const char* argument) {
  std::wstring text = platform::Utf8ToWide(argument);
  while (!text.empty() && text.front() == L'"') text.erase(text.begin());
  while (!text.empty() && text.back() == L'"') text.pop_back();
  return text;
}

bool IsHelp(const char* argument) { return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0; }

}  // namespace

bool ParseKeyvaneArgs(int argc, const char* const* argv, KeyvaneArgs& args, std::string& error) {
  // argv[0], the program, is skipped.
  std::vector<const char*> words(argv + 1, argv + argc);
  // Help is checked first, so "Keyvane X --help" succeeds even though X alone would be an
  // incomplete command line.
  for (const char* word : words)
    if (IsHelp(word)) {
      args.bHelp = true;
      return true;
    }
  // --pdf counts only as the first word; anywhere else the unknown-option check below refuses it.
  const bool pdf = !words.empty() && std::strcmp(words.front(), "--pdf") == 0;
  if (pdf) words.erase(words.begin());
  for (const char* word : words)
    if (std::strncmp(word, "--", 2) == 0) {
      error = std::string("unknown option ") + word;
      return false;
    }
  // For example, "--pdf out.pdf Cap JPN" leaves three words, while without --pdf either none or
  // exactly two are allowed.
  const bool complete = pdf ? words.size() == 3 : (words.empty() || words.size() == 2);
  if (!complete) {
    error = pdf ? "--pdf needs FILE CAPTION_FOLDER LANGUAGE" : "expected CAPTION_FOLDER LANGUAGE";
    return false;
  }
  size_t next = 0;
  if (pdf) args.strPdfPath = Unquoted(words[next++]);
  // With no words, the caption folder and language keep whatever args already held.
  if (next < words.size()) {
    args.strCaptionFolder = Unquoted(words[next++]);
    args.strLanguage = Unquoted(words[next++]);
  }
  // A file name of only quotes is empty after Unquoted and is refused here.
  if (pdf && args.strPdfPath.empty()) {
    error = "--pdf needs a file name";
    return false;
  }
  return true;
}

const char* KeyvaneUsage() {
  return "Usage: Keyvane [CAPTION_FOLDER LANGUAGE]\n"
         "       Keyvane --pdf FILE CAPTION_FOLDER LANGUAGE\n"
         "\n"
         "Shows the register's keyboard as it is programmed in the service-mode file\n"
         "S_MODE.ECR, one cell per key with the name of its function in the chosen\n"
         "language, and prints the key legends to cut out and put under the clear key\n"
         "caps: on a printer, or saved as PDF or PNG, at the register's key pitch.\n"
         "\n"
         "Run it in the folder of the main tool's Tillora.ini, which names the data\n"
         "folder (DataPath), the model (EcrName) and the model list (ListPath) that\n"
         "gives the model library. CAPTION_FOLDER and LANGUAGE choose the caption\n"
         "file MODEL_LANGUAGE.Cap (EcrTillora passes both); without them the CapPath\n"
         "and Language of Tillora.ini apply.\n"
         "\n"
         "  --pdf FILE   writes the legend sheet as a PDF without a window\n"
         "  --help       shows this text\n"
         "\n"
         "The key pitch (default 19 mm) is set in the window and kept in Tillora.ini,\n"
         "section [KEYVANE], key KeyPitch.\n"
         "\n"
         "Exit status: 0 done, 1 bad command line, 2 data missing (data folder,\n"
         "model library or S_MODE.ECR), 3 the sheet could not be written, 4 no display\n"
         "for the window (DISPLAY or WAYLAND_DISPLAY).\n";
}
