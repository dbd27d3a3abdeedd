// The folder the main tool works in. A dealer keeps one folder per shop and
// starts the tool inside it; a shop owner starts it from the desktop menu,
// where the current folder is the home folder, and gets a folder of the
// program's own, made on the first start from the installed files.
#pragma once

#include <string>

// Where an installation keeps what a new working folder refers to.
struct InstalledFiles {
  std::wstring strProgramFolder;  // the programs and the model library, ending with "/"
  std::wstring strShareFolder;    // Cap/ with the shipped captions, the two pictures, ending with "/"
};

// The installation seen from the folder of one of its programs: the programs
// live in <prefix>/lib/ecr-toolkit/, the shared files in <prefix>/share/ecr-toolkit/.
InstalledFiles InstalledFilesOf(const std::wstring& programFolder);

struct WorkingFolderRequest {
  std::wstring strCurrentFolder;
  std::wstring strHomeFolder;    // $HOME
  std::wstring strDataHome;      // $XDG_DATA_HOME; empty means <home>/.local/share
  std::wstring strChosenFolder;  // given with --folder; empty when not given
  InstalledFiles installed;
};

constexpr wchar_t kProgramFolderName[] = L"EcrTillora";

// The working folder: the chosen folder when one was given, else the current
// folder when it holds Tillora.ini, else <data home>/EcrTillora. A folder
// that holds Tillora.ini is used as it is; any other gets what a first start
// needs and lacks (see PrepareWorkingFolder), so the program's own folder
// also gets back what was removed from it. False with the reason in `error`
// when that fails.
bool ChooseWorkingFolder(const WorkingFolderRequest& request, std::wstring& folder, std::string& error);

// Creates, where missing: the folder, Tillora.ini (English captions, the
// installed transfer program and logo converter, the two pictures), Ecr.lst
// naming the installed model library, Data/, Bmp/, Cap/ with the installed
// caption files. An existing file is never replaced. False with the reason in
// `error` when something cannot be created.
bool PrepareWorkingFolder(const std::wstring& folder, const InstalledFiles& installed, std::string& error);

// The request of a program started with these arguments: the current folder,
// $HOME, $XDG_DATA_HOME, --folder, and the installation the running program
// belongs to. False when --folder has no value.
bool RequestFromCommandLine(int argc, const char* const* argv, WorkingFolderRequest& request, std::string& error);

// The value of "--folder DIR" or "--folder=DIR" among the arguments, empty
// when the option is absent. False when the option has no value.
bool FolderOption(int argc, const char* const* argv, std::wstring& folder, std::string& error);
