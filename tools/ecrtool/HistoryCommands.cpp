/*
 * Implements ecrtool's history, restore and diff commands over the kept versions of a data
 * folder's files. RunHistoryCommand matches the first word against kCommands and checks the word
 * count. It then opens a HistorySession, which loads the model library, points it at the data
 * folder and resolves the named file to its register object when there is one. ListHistory,
 * Restore and Diff read the kept versions through the history library. KeepRequestFor and
 * KeepBeforeReplacing let other commands keep a file before replacing it, with retention taken
 * from the settings file.
 */
#include "HistoryCommands.h"

#include <cstdio>

#include "common/LibrarySession.h"
#include "history/RegisterDiff.h"
#include "history/VersionList.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

// Status when HistorySession::Open cannot open the model library; the transfer commands use the
// same value.
constexpr int EXIT_LIBRARY = 5;
// diff answers as cmp does: 0 equal, 1 different, 2 trouble.
constexpr int DIFF_EQUAL = 0, DIFF_DIFFERENT = 1, DIFF_TROUBLE = 2;
// A relative name, so retention settings come from the current working folder, not from the data
// folder.
const wchar_t kSettingsFile[] = L"Tillora.ini";

std::string Utf8(const std::wstring& text) { return platform::WideToUtf8(text); }

// Prints to standard error with the tool's prefix and hands `code` back, so callers can write
// return Fail(...); KeepBeforeReplacing passes 0 only to print.
int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "ecrtool: %s\n", message.c_str());
  return code;
}

// Writes the line as UTF-8, one line per call.
void PrintLine(const std::wstring& line) { std::printf("%s\n", Utf8(line).c_str()); }

// The register object whose file or name is `text` (PLU.ECR or PLU), or null.
CEcrData* ObjectOfFile(CLibrarySession& library, const std::wstring& text) {
  // Walks the objects in index order and returns the first whose file or name matches, ignoring
  // case; null entries are skipped.
  for (int index = 0; index < library.DataCount(); ++index) {
    CEcrData* data = library.DataFromIndex(index);
    if (data && (platform::EqualsNoCase(data->m_strFile, text) || platform::EqualsNoCase(data->m_strName, text)))
      return data;
  }
  return nullptr;
}

// State shared by one history command: the opened library, the folder and the resolved file. Open
// fills it before any command function runs.
struct HistorySession {
  CLibrarySession library;
  std::wstring strFolder;
  std::wstring strFile;      // the file's name in the folder
  CEcrData* pData = nullptr; // its register object; null for another file (a report)

  // Reads words[1], which kCommands' minimum of two words guarantees. The folder is checked before
  // the library is opened, so a missing folder fails without loading the library.
  int Open(const ToolOptions& options) {
    const auto& words = options.words;
    strFolder = words[1];
    if (!platform::GetFileStatus(strFolder).bDirectory) return Fail(EXIT_NOT_LOADED, "no data folder " + Utf8(strFolder));
    std::string error;
    if (!library.Open(options.strLibrary.empty() ? CModelLibrary::DefaultPath() : options.strLibrary,
                      kAllExportsRequired, error))
      return Fail(EXIT_LIBRARY, error);
    library.SetEcrFolder(strFolder);
    // Without a FILE word strFile stays empty, and ListHistory takes that as a request for the
    // list of files.
    strFile = words.size() > 2 ? words[2] : std::wstring();
    // A name such as PLU is replaced by the object's file name, so version lookups use the file. A
    // name that matches no object stays as typed, and pData stays null.
    if ((pData = ObjectOfFile(library, strFile))) strFile = pData->m_strFile;
    return EXIT_OK;
  }
  // The current file, which restore replaces and diff takes as the newer side.
  std::wstring FilePath() const { return platform::ResolveInFolder(strFolder, strFile); }
};

// Accepts only 1 to 9 decimal digits, so the value stays below 10^9 and fits an int; zero is
// refused. For example "007" gives 7, while "0" and "7a" give false.
bool ParseNumber(const std::wstring& text, int& value) {
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (wchar_t ch : text) {
    if (ch < L'0' || ch > L'9') return false;
    value = value * 10 + (ch - L'0');
  }
  return value > 0;
}

// Damaged entries are skipped, so a number is found only on an intact version.
const history::Version* FindVersion(const std::vector<history::Version>& versions, int number) {
  for (const history::Version& v : versions)
    if (v.strDamage.empty() && v.nNumber == number) return &v;
  return nullptr;
}

int ListFiles(HistorySession& s) {
  for (const std::wstring& name : history::ListKeptFiles(s.strFolder))
    PrintLine(name + L"\t" + std::to_wstring(history::ListVersions(s.strFolder, name).size()));
  return EXIT_OK;
}

int ListHistory(HistorySession& s) {
  if (s.strFile.empty()) return ListFiles(s);
  // A damaged version has no usable number, time or size, so it prints as "?" with its damage text
  // instead.
  for (const history::ListedVersion& listed : history::ListVersionsWithSummaries(s.pData, s.strFolder, s.strFile)) {
    const history::Version& v = listed.version;
    if (!v.strDamage.empty()) {
      PrintLine(L"?\tdamaged\t" + platform::Utf8ToWide(v.strDamage));
      continue;
    }
    PrintLine(std::to_wstring(v.nNumber) + L"\t" + platform::Utf8ToWide(history::FormatTime(v.nTimeNs)) + L"\t" +
              v.strAction + (v.strPort.empty() ? L"" : L" " + v.strPort) + L"\t" + std::to_wstring(v.nSize) + L"\t" +
              listed.strSummary);
  }
  return EXIT_OK;
}

// words[3] exists because restore takes exactly four words. RestoreVersion gets a keep request
// with the restore action, so the current file is kept first.
int Restore(HistorySession& s, const ToolOptions& options) {
  int number = 0;
  if (!ParseNumber(options.words[3], number)) return Fail(EXIT_USAGE, "no version " + Utf8(options.words[3]));
  const std::vector<history::Version> versions = history::ListVersions(s.strFolder, s.strFile);
  const history::Version* version = FindVersion(versions, number);
  if (!version) return Fail(EXIT_USAGE, "no version " + std::to_string(number) + " of " + Utf8(s.strFile) +
                                            "; see ecrtool history");
  std::string error;
  if (!history::RestoreVersion(s.FilePath(), *version, KeepRequestFor(L"restore"), error))
    return Fail(EXIT_FILE_ERROR, error);
  return EXIT_OK;
}

// The older side of a diff: a version number, another file, or the newest version.
int OlderSide(HistorySession& s, const ToolOptions& options, std::wstring& path) {
  const std::vector<history::Version> versions = history::ListVersions(s.strFolder, s.strFile);
  int number = 0;
  // A fourth word that is not a valid version number, "0" included, is taken as the path of
  // another file, which only has to exist.
  if (options.words.size() > 3 && !ParseNumber(options.words[3], number)) {
    path = options.words[3];
    if (platform::GetFileStatus(path).bExists) return EXIT_OK;
    return Fail(DIFF_TROUBLE, "no such file " + Utf8(path));
  }
  const history::Version* version = nullptr;
  // Without a number the loop leaves `version` at the last intact entry that ListVersions returns.
  // If no entry is intact it stays null.
  if (number) version = FindVersion(versions, number);
  else
    for (const history::Version& v : versions)
      if (v.strDamage.empty()) version = &v;
  if (!version) return Fail(DIFF_TROUBLE, number ? "no version " + std::to_string(number) + " of " + Utf8(s.strFile)
                                                 : "no kept version of " + Utf8(s.strFile));
  path = version->strPath;
  return EXIT_OK;
}

int Diff(HistorySession& s, const ToolOptions& options) {
  // Only a register file can be diffed, because the comparison goes field by field through its
  // object.
  if (!s.pData) return Fail(DIFF_TROUBLE, Utf8(s.strFile) + " is no register file of this model");
  std::wstring older;
  // OlderSide has already printed any failure; its code is passed on unchanged.
  if (int code = OlderSide(s, options, older)) return code;
  history::RegisterComparison comparison;
  switch (history::CompareRegisterFiles(*s.pData, older, s.FilePath(), comparison)) {
    case history::COMPARE_OLD_UNLOADABLE:
      return Fail(DIFF_TROUBLE, Utf8(older) + " is no " + Utf8(s.strFile) + ": its size or contents do not fit");
    case history::COMPARE_NEW_UNLOADABLE:
      return Fail(DIFF_TROUBLE, Utf8(s.FilePath()) + " does not load: its size or contents do not fit");
    case history::COMPARE_DONE:
      break;
  }
  for (const std::wstring& line : history::DescribeDifferences(comparison)) PrintLine(line);
  // Exit 0 only when the two files have the same bytes, whatever lines were printed.
  return comparison.bSameBytes ? DIFF_EQUAL : DIFF_DIFFERENT;
}

// Word-count bounds of one command and the status a wrong count gives; diff uses DIFF_TROUBLE to
// keep its cmp-style codes.
struct HistoryCommand {
  const wchar_t* pszName;
  size_t nMinWords, nMaxWords;  // with the command itself
  int nUsageCode;
};
// history DATA [FILE] takes 2 to 3 words, restore DATA FILE VERSION exactly 4, and diff DATA FILE
// [VERSION|OTHERFILE] 3 to 4.
const HistoryCommand kCommands[] = {
    {L"history", 2, 3, EXIT_USAGE}, {L"restore", 4, 4, EXIT_USAGE}, {L"diff", 3, 4, DIFF_TROUBLE}};

}  // namespace

history::KeepRequest KeepRequestFor(const std::wstring& action, const std::wstring& port) {
  history::KeepRequest request;
  request.strAction = action;
  request.strPort = port;
  // Retention is read afresh from the settings file on every call.
  request.retention = history::ReadRetention(kSettingsFile);
  return request;
}

bool KeepBeforeReplacing(const std::wstring& path, const std::wstring& action, const std::wstring& port) {
  std::string error;
  if (history::KeepVersion(path, KeepRequestFor(action, port), error)) return true;
  Fail(0, error + "; the file was left as it was");
  return false;
}

// Returns false only when the first word names no history command. Otherwise status holds the exit
// code, including usage and open failures.
bool RunHistoryCommand(const ToolOptions& options, int& status) {
  const auto& words = options.words;
  const HistoryCommand* command = nullptr;
  for (const HistoryCommand& candidate : kCommands)
    if (!words.empty() && words[0] == candidate.pszName) command = &candidate;
  if (!command) return false;
  if (words.size() < command->nMinWords || words.size() > command->nMaxWords) {
    status = Fail(command->nUsageCode, "wrong number of arguments for " + Utf8(words[0]) + "; see ecrtool --help");
    return true;
  }
  HistorySession s;
  // A non-zero status from Open ends the command with that status.
  if ((status = s.Open(options))) return true;
  if (words[0] == L"history") status = ListHistory(s);
  else if (words[0] == L"restore") status = Restore(s, options);
  else status = Diff(s, options);
  return true;
}

// RunTransferCommand prints this on --help, after the general and transfer usage texts.
const char* HistoryUsageText() {
  return R"(
History of the data folder:
  Before a command replaces a file of DATA (set, import, receive, restore),
  the previous file is kept in DATA/History/ with the time and the action.
  Identical consecutive versions are kept once. Tillora.ini in the current
  folder may set [History] Days=90 (keep every version of that many days)
  and KeepLast=20 (and at least that many of each file); the newest version
  always stays. A version that cannot be kept stops the command and leaves
  the file as it was (exit 4).

  history DATA [FILE]                the files with a history and their number
                                     of versions; with FILE (PLU.ECR or PLU)
                                     one line per version: number, time,
                                     action (and port), size, what the next
                                     version changed
  restore DATA FILE VERSION          puts the version back (the current file
                                     is kept first)
  diff DATA FILE [VERSION|OTHERFILE] one line per changed field between the
                                     version (default: the newest) or another
                                     file and the current FILE: table, record,
                                     field, old text, new text (tab-separated);
                                     differing bytes no field shows are listed
                                     by offset. Exit 0 equal, 1 different,
                                     2 a file that does not load as FILE's kind
)";
}
