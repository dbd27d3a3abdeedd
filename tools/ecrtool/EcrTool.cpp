/*
 * Runs one command against a register data folder. RunTool finds the command and object named in
 * the words, opens the model library, optionally loads the character table and captions, points
 * the library at the folder and loads the object's file. It then hands a Session to the command's
 * function. Session carries the library, the loaded object, the selected table, row and field, and
 * the command's own arguments. Its SelectTable and SelectCell check those arguments, and its Save
 * sorts, checks that the file can be written, keeps the old file and writes. Most failures go
 * through Fail, whose code the commands return unchanged.
 */
#include "EcrTool.h"

#include <cstdio>

#include "common/CaptionCell.h"
#include "common/EntryCheck.h"
#include "common/TableImport.h"
#include "common/ValueFormat.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "common/LibrarySession.h"
#include "HistoryCommands.h"

namespace {

constexpr int EXIT_LIBRARY = 5;  // the model library could not be loaded

struct ObjectName {
  const wchar_t* pszName;
  int nWndNo;
};
// The names ParseObject accepts, each with its window number.
const ObjectName kObjects[] = {{L"DEPT", 17},    {L"PLU", 18},     {L"CLERK", 19},
                               {L"SMODE", 20},   {L"PRGMODE", 21}, {L"KEYBOARD", 23}};
// The register objects by index, as SetEcrFolder orders them.
constexpr int REGISTER_OBJECT_COUNT = 5;
// A file of random bytes would list every cell; the first ones tell the story.
constexpr size_t MAX_LISTED_REFUSALS = 100;

// Prints "ecrtool: message" to standard error and returns the code unchanged, so callers can write
// "return Fail(...)"; ImportTable also calls it only to print, ignoring the result.
int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "ecrtool: %s\n", message.c_str());
  return code;
}

std::string Utf8(const std::wstring& text) { return platform::WideToUtf8(text); }

// "PATH: why", or "PATH" when the system gives no reason.
std::string WithProblem(const std::wstring& path, const std::string& problem) {
  // WithProblem(L"a.dat", "no space") gives "a.dat: no space"; an empty problem gives just
  // "a.dat".
  return Utf8(path) + (problem.empty() ? "" : ": " + problem);
}

void PrintLine(const std::wstring& line) { std::printf("%s\n", Utf8(line).c_str()); }

// Captions may hold line breaks; a listing keeps one item per line.
std::wstring OneLine(std::wstring text) {
  // Tabs are replaced too, since the listings separate their columns with tabs.
  for (wchar_t& ch : text)
    if (ch == L'\r' || ch == L'\n' || ch == L'\t') ch = L' ';
  return text;
}

std::wstring Number(double value) {
  char buffer[40];
  // %.15g gives at most 15 significant digits and no trailing zeros: 99999.99 prints as "99999.99"
  // and 1e20 as "1e+20".
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return platform::Utf8ToWide(buffer);
}

bool ParseIndex(const std::wstring& text, int& value) {
  // At most six decimal digits keeps the value at 999999 or below, so it cannot overflow; signs,
  // spaces and empty text are refused, while "007" parses as 7.
  if (text.empty() || text.size() > 6) return false;
  value = 0;
  for (wchar_t ch : text) {
    if (ch < L'0' || ch > L'9') return false;
    value = value * 10 + (ch - L'0');
  }
  return true;
}

bool ParseObject(const std::wstring& text, int& wndNo) {
  for (const ObjectName& object : kObjects) {
    // Names match in any case, but a number must be written exactly as the decimal window number,
    // so "017" is not 17.
    if (platform::EqualsNoCase(text, object.pszName) || text == std::to_wstring(object.nWndNo)) {
      wndNo = object.nWndNo;
      return true;
    }
  }
  return false;
}

// One run: the library, the data folder and the object the command works on.
struct Session {
  CLibrarySession library;
  CEcrData* pData = nullptr;
  stTable_t* pTable = nullptr;
  int nRow = 0;
  int nField = 0;
  const std::vector<std::wstring>* pArgs = nullptr;  // the command's own arguments

  std::string FileName() const { return Utf8(RegisterFilePath(*pData)); }

  int SelectTable(const std::wstring& text) {
    int index = 0;
    // Only an index that parses and for which GetTable returns a table is accepted; pTable stays
    // set for the caller.
    if (ParseIndex(text, index) && (pTable = pData->GetTable(index))) return EXIT_OK;
    const int count = pData->GetTableCount();
    // The message gives the indexes 0 to count-1, the same ones ListTables prints.
    if (count <= 0) return Fail(EXIT_USAGE, "no table " + Utf8(text) + ": this object has no tables");
    return Fail(EXIT_USAGE, "no table " + Utf8(text) + ": the tables are 0 to " + std::to_string(count - 1));
  }

  int SelectCell(const std::wstring& table, const std::wstring& row, const std::wstring& field) {
    if (int code = SelectTable(table)) return code;
    // With no row storage or a zero record size there is no cell to read or set.
    if (!pTable->pRows || pTable->nRecordSize == 0) return Fail(EXIT_USAGE, "table " + Utf8(table) + " has no rows");
    if (!ParseIndex(row, nRow) || nRow >= pTable->nRecordCount)
      return Fail(EXIT_USAGE, "no row " + Utf8(row) + ": the rows are 0 to " + std::to_string(pTable->nRecordCount - 1));
    if (!ParseIndex(field, nField) || nField >= pTable->nFieldCount)
      return Fail(EXIT_USAGE,
                  "no field " + Utf8(field) + ": the fields are 0 to " + std::to_string(pTable->nFieldCount - 1));
    return EXIT_OK;
  }

  // Saves the object after keeping the file it replaces; duplicate keys are
  // told apart from a failed write.
  int Save(const wchar_t* action) {
    // Each table with a sort field is sorted before writing; a failed Sort is reported as
    // overlapping keys with EXIT_REFUSED, and nothing is written.
    for (int t = 0; t < pData->GetTableCount(); ++t) {
      stTable_t* table = pData->GetTable(t);
      if (table && table->nSortField >= 0 && !pData->Sort(t))
        return Fail(EXIT_REFUSED, "cannot save " + FileName() + ": The unique key (PLU code etc.) overlaps");
    }
    // A file that cannot be replaced anyway is named as such, with nothing kept.
    const std::wstring path = RegisterFilePath(*pData);
    // Checked before KeepBeforeReplacing, so a file that cannot be replaced is reported and no
    // copy is kept.
    const std::string problem = platform::WriteProblem(path);
    if (!problem.empty()) return Fail(EXIT_FILE_ERROR, "cannot save " + WithProblem(path, problem));
    // A false from KeepBeforeReplacing stops the save before Save runs; no further message is
    // printed here.
    if (!KeepBeforeReplacing(path, action)) return EXIT_FILE_ERROR;
    if (pData->Save(nullptr)) return EXIT_OK;
    // The reason is asked for again after the failed Save; if there is none, only the path is
    // printed.
    return Fail(EXIT_FILE_ERROR, "cannot save " + WithProblem(path, platform::WriteProblem(path)));
  }

  // The other register files of the folder, so that checks which look at
  // them (departments, program mode) see what the folder holds.
  void LoadRelatedObjects() {
    // Indexes 0 to REGISTER_OBJECT_COUNT-1 from the library. The object being worked on is skipped
    // because LoadObject has already loaded it, and objects without a file are left as they are.
    for (int index = 0; index < REGISTER_OBJECT_COUNT; ++index) {
      CEcrData* other = library.DataFromIndex(index);
      if (other && other != pData && other->m_bExists) other->Load(nullptr);
    }
  }
};

int ListTables(Session& s) {
  for (int t = 0; t < s.pData->GetTableCount(); ++t) {
    const stTable_t* table = s.pData->GetTable(t);
    // A null table is skipped but t still advances, so each printed index is the one SelectTable
    // accepts.
    if (!table) continue;
    PrintLine(std::to_wstring(t) + L"\t" + std::to_wstring(table->uId) + L"\t" +
              OneLine(CaptionTextOr(WND_TABLE_CAPTIONS, static_cast<int32_t>(table->uId), table->szCaption)) + L"\t" +
              std::to_wstring(table->nRecordCount) + L"\t" + std::to_wstring(table->nFieldCount));
  }
  return EXIT_OK;
}

int ListFields(Session& s) {
  if (int code = s.SelectTable((*s.pArgs)[0])) return code;
  for (int f = 0; f < s.pTable->nFieldCount; ++f) {
    const stField_t& field = s.pTable->aFields[f];
    wchar_t type[16];
    // Four hex digits, so a uType of 0x12 prints as "0x0012".
    std::swprintf(type, 16, L"0x%04X", static_cast<unsigned>(field.uType));
    PrintLine(std::to_wstring(f) + L"\t" + std::to_wstring(field.uId) + L"\t" +
              OneLine(CaptionTextOr(WND_TABLE_CAPTIONS, static_cast<int32_t>(field.uId), field.szCaption)) + L"\t" +
              type + L"\t" + std::to_wstring(field.nWidth) + L"\t" + std::to_wstring(field.nInput) + L"\t" +
              std::to_wstring(field.nCheck) + L"\t" + Number(field.dMin) + L"\t" + Number(field.dMax) + L"\t" +
              std::to_wstring(field.nLevel));
  }
  return EXIT_OK;
}

int GetValue(Session& s) {
  const auto& args = *s.pArgs;
  if (int code = s.SelectCell(args[0], args[1], args[2])) return code;
  std::wstring text;
  FormatValue(FieldValue(*s.pTable, s.nRow, s.nField), text, s.pTable->aFields[s.nField]);
  PrintLine(text);
  return EXIT_OK;
}

int SetValue(Session& s) {
  const auto& args = *s.pArgs;
  if (int code = s.SelectCell(args[0], args[1], args[2])) return code;
  const std::wstring& text = args[3];
  // Read-only cells are refused before anything else is loaded or changed.
  if (CellState(*s.pTable, s.nRow, s.nField) != CELL_EDITABLE)
    return Fail(EXIT_REFUSED, "field " + Utf8(args[2]) + " is read-only in row " + Utf8(args[1]));
  // Must run before EnterValue, whose checks read the folder's other objects.
  s.LoadRelatedObjects();
  std::wstring message;
  if (!EnterValue(*s.pTable, s.nField, s.nRow, text, message)) return Fail(EXIT_REFUSED, Utf8(message));
  return s.Save(L"update");
}

int ExportTable(Session& s) {
  const auto& args = *s.pArgs;
  if (int code = s.SelectTable(args[0])) return code;
  int table = 0;
  // SelectTable accepts only an index that ParseIndex reads, so this parse gives the same index
  // and needs no second check.
  ParseIndex(args[0], table);
  if (!s.pData->ExportText(table, args[1].c_str()))
    return Fail(EXIT_FILE_ERROR, "cannot write " + WithProblem(args[1], platform::WriteProblem(args[1])));
  return EXIT_OK;
}

int ImportTable(Session& s) {
  const auto& args = *s.pArgs;
  if (int code = s.SelectTable(args[0])) return code;
  s.LoadRelatedObjects();
  std::vector<ImportRefusal> refusals;
  const int outcome = ImportTableText(*s.pTable, args[1], refusals);
  if (outcome == IMPORT_DONE) return s.Save(L"import");
  // At most MAX_LISTED_REFUSALS lines: with 130 refusals, 100 are printed, then "and 30 more
  // refusals".
  for (size_t i = 0; i < refusals.size() && i < MAX_LISTED_REFUSALS; ++i)
    Fail(EXIT_REFUSED, Utf8(args[1] + L": " + DescribeRefusal(refusals[i])));
  if (refusals.size() > MAX_LISTED_REFUSALS)
    Fail(EXIT_REFUSED, "and " + std::to_string(refusals.size() - MAX_LISTED_REFUSALS) + " more refusals");
  // An unreadable file ends with EXIT_FILE_ERROR after any listed refusals; every other outcome
  // that is not IMPORT_DONE ends with EXIT_REFUSED and says the file is unchanged.
  if (outcome == IMPORT_UNREADABLE) return EXIT_FILE_ERROR;
  return Fail(EXIT_REFUSED, "nothing was imported; " + s.FileName() + " is unchanged");
}

struct Command {
  const wchar_t* pszName;
  int nArguments;             // after DATA and OBJECT
  bool bEmptyRowsWithoutFile; // works on the empty rows when the object has no file
  int (*pfnRun)(Session&);
};
// "set" with 4 arguments expects seven words: set, DATA, OBJECT, TABLE, ROW, FIELD, TEXT. Only get
// and export may run on an object that has no file.
const Command kCommands[] = {
    {L"tables", 0, false, ListTables}, {L"fields", 1, false, ListFields}, {L"get", 3, true, GetValue},
    {L"set", 4, false, SetValue},      {L"export", 2, true, ExportTable}, {L"import", 2, false, ImportTable},
};

const Command* FindCommand(const std::wstring& name) {
  for (const Command& command : kCommands)
    if (name == command.pszName) return &command;
  return nullptr;
}

int PrepareCaptions(const ToolOptions& options, CLibrarySession& library) {
  // Without --model nothing is loaded; ParseCommandLine has already required --cap and --model to
  // come together.
  if (options.strModel.empty()) return EXIT_OK;
  if (!library.LoadCharTable(options.strCapFolder, options.strModel))
    return Fail(EXIT_USAGE, "no character table " + Utf8(platform::ToUpper(options.strModel)) + "_ECR.CNV in " +
                                Utf8(options.strCapFolder));
  // The caption file is opened only once the character table has loaded, and only when a language
  // was given.
  if (!options.strLanguage.empty() &&
      !library.OpenCaptions(options.strCapFolder, options.strModel, options.strLanguage))
    return Fail(EXIT_USAGE, "no caption file " + Utf8(platform::ToUpper(options.strModel + L"_" + options.strLanguage)) +
                                ".Cap in " + Utf8(options.strCapFolder));
  return EXIT_OK;
}

// Loads the object's file, or explains why it cannot be used.
int LoadObject(Session& s, const Command& command) {
  const std::wstring path = RegisterFilePath(*s.pData);
  const std::string problem = platform::ReadProblem(path);
  // A missing file is not reported as a read problem: it falls through to Load, and the command
  // decides whether empty rows will do.
  const bool missing = !platform::GetFileStatus(path).bExists;
  if (!missing && !problem.empty()) return Fail(EXIT_NOT_LOADED, "cannot load " + WithProblem(path, problem));
  // Taken before Load, so the choices below use the object's state from before the load attempt.
  const bool exists = s.pData->m_bExists != 0;
  if (s.pData->Load(nullptr)) return EXIT_OK;
  // For get and export, a missing file means working on the object's empty rows.
  if (!exists && command.bEmptyRowsWithoutFile) return EXIT_OK;
  if (!exists)
    return Fail(EXIT_NOT_LOADED, "cannot load " + s.FileName() + (missing ? ": no such file" : ": the file is empty"));
  return Fail(EXIT_NOT_LOADED, "cannot load " + s.FileName() +
                                   ": the file is damaged (its size or record count does not fit its layout)");
}

}  // namespace

int RunTool(const ToolOptions& options) {
  const std::vector<std::wstring>& words = options.words;
  if (words.empty()) return Fail(EXIT_USAGE, "no command given; see ecrtool --help");
  const Command* command = FindCommand(words[0]);
  if (!command) return Fail(EXIT_USAGE, "unknown command " + Utf8(words[0]) + "; see ecrtool --help");
  // The words are COMMAND, DATA, OBJECT and then the arguments, so 3 + nArguments are expected;
  // the message does not count the command, so "get" "takes 5 arguments".
  if (words.size() != static_cast<size_t>(3 + command->nArguments))
    return Fail(EXIT_USAGE, Utf8(words[0]) + " takes " + std::to_string(2 + command->nArguments) +
                                " arguments; see ecrtool --help");
  int wndNo = 0;
  // The object name is checked before the library is opened, so usage errors cost no library load.
  if (!ParseObject(words[2], wndNo)) return Fail(EXIT_USAGE, "unknown object " + Utf8(words[2]) + "; see ecrtool --help");

  Session s;
  std::string error;
  // An empty --library means the library's default path.
  if (!s.library.Open(options.strLibrary.empty() ? CModelLibrary::DefaultPath() : options.strLibrary,
                      kAllExportsRequired, error))
    return Fail(EXIT_LIBRARY, error);
  if (int code = PrepareCaptions(options, s.library)) return code;

  const std::wstring& folder = words[1];
  // A DATA that is not a directory ends with EXIT_NOT_LOADED, like a file that does not load.
  if (!platform::GetFileStatus(folder).bDirectory) return Fail(EXIT_NOT_LOADED, "no data folder " + Utf8(folder));
  // The folder is set before the object is fetched and loaded.
  s.library.SetEcrFolder(folder);
  s.pData = s.library.DataFromWndNo(wndNo);
  if (!s.pData) return Fail(EXIT_USAGE, "the model library has no object " + Utf8(words[2]));
  if (int code = LoadObject(s, *command)) return code;

  // The local copy outlives the command call that pArgs points it to, and commands index it from
  // 0, where TABLE sits.
  const std::vector<std::wstring> arguments(words.begin() + 3, words.end());
  s.pArgs = &arguments;
  return command->pfnRun(s);
}
