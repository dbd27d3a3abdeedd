/*
 * Works out which folder the main tool runs in and fills a new one from the installation.
 * RequestFromCommandLine gathers the current folder, HOME, XDG_DATA_HOME, the --folder value and
 * the installed folders, and ChooseWorkingFolder picks the folder from them. A folder that already
 * holds the settings file is used untouched; any other goes through PrepareWorkingFolder.
 * Preparation makes the folder and its subfolders, then writes the model list, copies the captions
 * and writes the settings last, never replacing an existing file. It stops at the first failure
 * with the reason in `error`, and since the settings come last, a folder left half made is
 * prepared again on the next start.
 */
#include "common/WorkingFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/Profile.h"
#include "platform/FileSystem.h"

namespace fs = std::filesystem;

namespace {

constexpr wchar_t kSettingsFile[] = L"Tillora.ini";
constexpr wchar_t kModelListFile[] = L"Ecr.lst";
constexpr wchar_t kTransferProgram[] = L"Sendrix";
// Narrowed by FolderOption and matched both as "--folder DIR" and as the prefix of "--folder=DIR".
constexpr wchar_t kFolderOption[] = L"--folder";

// The model of the shipped model library and the library's file name.
constexpr wchar_t kShippedModel[] = L"ARVO-5X Ver1.00";
// Appended to the program folder in the single model line that WriteModelList writes.
constexpr wchar_t kShippedLibrary[] = L"Arvodll.so";

// Made inside the working folder by PrepareWorkingFolder before any file is written, because the
// relative DataPath, BmpPath and CapPath settings and CopyCaptions expect them to exist.
const wchar_t* const kSubfolders[] = {L"Data", L"Bmp", L"Cap"};

// What a value of the new Tillora.ini is relative to.
enum class Base { None, Programs, Share };

// One key of a first settings file; `base` chooses which installed folder, if any, ValueOf puts in
// front of `pszValue`.
struct Setting {
  const wchar_t* pszSection;
  const wchar_t* pszKey;
  Base base;
  const wchar_t* pszValue;
};

// Paths inside the working folder stay relative, so that the folder can be
// moved or copied as a whole; installed files are named where they are.
// The transfer program is the link made beside the settings (see LinkTransferProgram).
const Setting kFirstSettings[] = {
    {L"DEFAULT", L"DataPath", Base::None, L"./Data"},
    {L"DEFAULT", L"BmpPath", Base::None, L"./Bmp"},
    {L"DEFAULT", L"EcrName", Base::None, kShippedModel},
    {L"DEFAULT", L"Language", Base::None, L"ENG"},
    {L"DEFAULT", L"CapPath", Base::None, L"./Cap"},
    {L"EXEC PATH", L"Pictra", Base::Programs, L"Pictra"},
    {L"OPENING", L"EcrBmp", Base::Share, L"Ecr.bmp"},
    {L"OPENING", L"LogoBmp", Base::Share, L"Arvo.bmp"},
    {L"ECR LIST", L"ListPath", Base::None, L"./Ecr.lst"},
};

// Used both for the std::filesystem paths and for the paths quoted in error messages.
std::string Narrow(const std::wstring& text) { return platform::NativePath(text); }

bool Exists(const std::wstring& path) { return platform::GetFileStatus(path).bExists; }

// Leaves an empty string empty, so "/opt/x/lib/ecr-toolkit" becomes "/opt/x/lib/ecr-toolkit/" but
// "" stays "". Callers then add file names by plain concatenation.
std::wstring WithSlash(std::wstring folder) {
  if (!folder.empty() && folder.back() != L'/') folder += L'/';
  return folder;
}

// Plain concatenation, so it relies on both installed folders ending in "/". For example,
// Base::Share with "Ecr.bmp" and a share folder of "/opt/x/share/ecr-toolkit/" gives
// "/opt/x/share/ecr-toolkit/Ecr.bmp".
std::wstring ValueOf(const Setting& setting, const InstalledFiles& installed) {
  switch (setting.base) {
    case Base::Programs: return installed.strProgramFolder + setting.pszValue;
    case Base::Share: return installed.strShareFolder + setting.pszValue;
    case Base::None: break;
  }
  return setting.pszValue;
}

// The directory check after create_directories also turns away a path where no error was reported
// but no folder stands. That case has no error code, so the message names a file in the way.
bool MakeFolder(const std::wstring& folder, std::string& error) {
  std::error_code failure;
  fs::create_directories(fs::path(Narrow(folder)), failure);
  if (!failure && platform::GetFileStatus(folder).bDirectory) return true;
  error = "cannot create the folder " + Narrow(folder) + ": " +
          (failure ? failure.message() : std::string("a file of that name is in the way"));
  return false;
}

// The strerror text is added only when errno is nonzero, so each caller sets errno to 0 just
// before the call it reports on. A failure that sets no errno gives the bare "cannot write
// <path>".
std::string Failure(const char* what, const std::wstring& path) {
  return std::string(what) + " " + Narrow(path) + (errno ? std::string(": ") + std::strerror(errno) : std::string());
}

// An existing path counts as success and is not written. This is what keeps every step of
// PrepareWorkingFolder from replacing a file the user already has.
bool WriteNewFile(const std::wstring& path, const std::string& bytes, std::string& error) {
  errno = 0;
  if (Exists(path) || platform::WriteFileAtomic(path, bytes)) return true;
  error = Failure("cannot write", path);
  return false;
}

// The main tool writes the transfer list beside the transfer program it
// starts, and the installed program's folder is not the user's to write. A
// link in the working folder gives the list a writable place beside it. On
// a file system without links the installed program is named directly.
std::wstring LinkTransferProgram(const std::wstring& folder, const InstalledFiles& installed) {
  const std::wstring installedProgram = installed.strProgramFolder + kTransferProgram;
  const fs::path link(Narrow(platform::JoinPath(folder, kTransferProgram)));
  std::error_code failure;
  // An existing link is reused whatever it points to. When symlink_status fails because nothing is
  // there, the status is not a link and creation is tried.
  if (fs::is_symlink(fs::symlink_status(link, failure))) return std::wstring(L"./") + kTransferProgram;
  fs::create_symlink(fs::path(Narrow(installedProgram)), link, failure);
  // Any failure to create the link, including a plain file already holding that name, falls back
  // to the absolute installed path.
  return failure ? installedProgram : std::wstring(L"./") + kTransferProgram;
}

// Returns at once when the settings file exists, so in that case the transfer-program link is not
// tried either. Otherwise all keys are set in memory and saved in one Save call.
bool WriteSettings(const std::wstring& folder, const InstalledFiles& installed, std::string& error) {
  const std::wstring path = platform::JoinPath(folder, kSettingsFile);
  if (Exists(path)) return true;
  CProfile settings;
  for (const Setting& setting : kFirstSettings)
    settings.SetString(setting.pszSection, setting.pszKey, ValueOf(setting, installed));
  // Set apart from kFirstSettings because its value, relative link or installed path, is known
  // only after LinkTransferProgram has run.
  settings.SetString(L"EXEC PATH", kTransferProgram, LinkTransferProgram(folder, installed));
  errno = 0;
  if (settings.Save(path)) return true;
  error = Failure("cannot write", path);
  return false;
}

// The file holds one comment line and one "model=library" line whose library is the absolute
// installed path. The line is written in native path bytes through Narrow.
bool WriteModelList(const std::wstring& folder, const InstalledFiles& installed, std::string& error) {
  const std::wstring line = std::wstring(kShippedModel) + L"=" + installed.strProgramFolder + kShippedLibrary;
  return WriteNewFile(platform::JoinPath(folder, kModelListFile),
                      "// Register models and their model libraries\n" + Narrow(line) + "\n", error);
}

// Every file of the installed caption folder that the working folder lacks.
bool CopyCaptions(const std::wstring& folder, const InstalledFiles& installed, std::string& error) {
  // The Cap subfolder already exists here, because PrepareWorkingFolder makes the subfolders
  // before calling this.
  const std::wstring target = platform::JoinPath(folder, L"Cap");
  // When FindFiles yields no file, nothing is copied and the result is true.
  for (const std::wstring& source : platform::FindFiles(installed.strShareFolder + L"Cap", L"*")) {
    std::vector<uint8_t> bytes;
    errno = 0;
    // A read failure stops the copy; captions copied before it stay in place.
    if (!platform::ReadFileBytes(source, bytes)) {
      error = Failure("cannot read", source);
      return false;
    }
    // A caption already in the working folder is kept, so captions the user edited survive a later
    // preparation.
    if (!WriteNewFile(platform::JoinPath(target, platform::FileNameOf(source)),
                      std::string(bytes.begin(), bytes.end()), error))
      return false;
  }
  return true;
}

// An unset variable and one set to an empty value both give "", and DataHome treats the two alike.
std::wstring Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? platform::FromNativePath(value) : std::wstring();
}

// XDG_DATA_HOME comes first, then HOME plus ".local/share". With HOME=/home/u and no XDG_DATA_HOME
// this gives "/home/u/.local/share"; with neither it gives "", which ChooseWorkingFolder refuses.
std::wstring DataHome(const WorkingFolderRequest& request) {
  if (!request.strDataHome.empty()) return request.strDataHome;
  if (request.strHomeFolder.empty()) return std::wstring();
  return platform::JoinPath(request.strHomeFolder, L".local/share");
}

}  // namespace

InstalledFiles InstalledFilesOf(const std::wstring& programFolder) {
  const std::wstring programs = WithSlash(programFolder);
  // The path is normalised lexically, so symbolic links are not followed. For example,
  // "/opt/x/lib/ecr-toolkit/" gives "/opt/x/share/ecr-toolkit/", and lexically_normal keeps the
  // trailing separator.
  const fs::path share = fs::path(Narrow(programs + L"../../share/ecr-toolkit/")).lexically_normal();
  return InstalledFiles{programs, platform::FromNativePath(share.string())};
}

bool PrepareWorkingFolder(const std::wstring& folder, const InstalledFiles& installed, std::string& error) {
  if (!MakeFolder(folder, error)) return false;
  for (const wchar_t* subfolder : kSubfolders)
    if (!MakeFolder(platform::JoinPath(folder, subfolder), error)) return false;
  // The && chain stops at the first failing step, so `error` holds that step's reason. Settings
  // come last so that a folder without them is taken up again next time.
  return WriteModelList(folder, installed, error) && CopyCaptions(folder, installed, error) &&
         WriteSettings(folder, installed, error);
}

bool ChooseWorkingFolder(const WorkingFolderRequest& request, std::wstring& folder, std::string& error) {
  folder = request.strChosenFolder.empty() ? request.strCurrentFolder : request.strChosenFolder;
  // A dealer's folder is used as it is.
  if (Exists(platform::JoinPath(folder, kSettingsFile))) return true;
  // Only without --folder does a current folder lacking settings give way to the program's own
  // folder; a chosen folder is prepared where it is.
  if (request.strChosenFolder.empty()) {
    const std::wstring dataHome = DataHome(request);
    if (dataHome.empty()) {
      error = "no home folder is known (HOME is not set); choose a working folder with --folder DIR";
      return false;
    }
    folder = platform::JoinPath(dataHome, kProgramFolderName);
  }
  // Runs even when the program's own folder exists already, so removed subfolders or files come
  // back while existing files stay.
  return PrepareWorkingFolder(folder, request.installed, error);
}

// Each occurrence replaces the one before, so "--folder a --folder=b" gives "b". The word after a
// bare "--folder" is taken as the folder even if it starts with "--", and a value consumed with
// ++i is not examined again.
bool FolderOption(int argc, const char* const* argv, std::wstring& folder, std::string& error) {
  const std::string option = Narrow(kFolderOption);
  folder.clear();
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // A rfind at position 0 is a prefix test, so "--folder=" with nothing after it yields "" and
    // is refused below.
    if (argument.rfind(option + "=", 0) == 0) {
      folder = platform::FromNativePath(argument.substr(option.size() + 1));
    } else if (argument == option && i + 1 < argc) {
      folder = platform::FromNativePath(argv[++i]);
    } else if (argument == option) {
      // A bare option as the last argument has no value; clearing `folder` makes the check below
      // report it.
      folder.clear();
    } else {
      // Arguments that are not the option are skipped without the empty-value check.
      continue;
    }
    if (folder.empty()) {
      error = option + " needs a folder";
      return false;
    }
  }
  return true;
}

bool RequestFromCommandLine(int argc, const char* const* argv, WorkingFolderRequest& request, std::string& error) {
  std::error_code failure;
  // The error_code overload gives an empty path on failure instead of throwing, leaving
  // strCurrentFolder empty.
  request.strCurrentFolder = platform::FromNativePath(fs::current_path(failure).string());
  request.strHomeFolder = Environment("HOME");
  request.strDataHome = Environment("XDG_DATA_HOME");
  // The installation is found from the folder of the running executable, through InstalledFilesOf.
  request.installed = InstalledFilesOf(platform::ExecutableFolder());
  return FolderOption(argc, argv, request.strChosenFolder, error);
}
