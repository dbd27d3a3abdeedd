// The history of a data folder: before the system replaces or removes a file
// of the folder, the file's bytes are kept in `History/NAME/` inside the
// folder, with when, by which action and (for a receive) through which port.
// The report search, the CSV store and every folder listing look only for
// regular files, so the folder never shows up among the data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace history {

extern const wchar_t kHistoryFolder[];  // "History"
// Beside a file's versions: what replacing one version by the next changed,
// worked out once so that long histories list quickly.
extern const wchar_t kSummaryFileName[];  // "summaries.lst"

// How long versions stay: every version younger than nDays, and at least the
// last nKeepLast of each file whatever their age. The newest is never pruned.
struct Retention {
  int nDays = 90;
  int nKeepLast = 20;
};
// [History] Days= and KeepLast= of the profile; the defaults where absent or not numbers.
Retention ReadRetention(const std::wstring& profilePath);

// Who replaces the file: "update", "receive", "import", "restore", "set-logo", "convert", ...
struct KeepRequest {
  std::wstring strAction;
  std::wstring strPort;   // for a receive
  Retention retention;
  int64_t nNowNs = 0;     // 0: the clock's time
};

struct Version {
  int nNumber = 0;
  int64_t nTimeNs = 0;
  std::wstring strAction;
  std::wstring strPort;
  uint64_t nSize = 0;
  uint64_t uHash = 0;
  std::wstring strPath;    // the kept bytes
  std::string strDamage;   // "" for a sound version, else what is wrong with it
};

// Keeps the current bytes of `path` (a file of a data folder) before it is
// replaced; nothing is kept for a missing file or when the newest version
// already holds the same bytes. Then prunes by the retention. False with a
// message when the version could not be kept: the caller must then leave the
// file as it is.
bool KeepVersion(const std::wstring& path, const KeepRequest& request, std::string& error);

// The versions of the file `name` of the data folder, oldest first. Index
// lines that do not read and files that are not versions are listed damaged.
std::vector<Version> ListVersions(const std::wstring& dataFolder, const std::wstring& name);
// The names of the files with a history, as they were kept.
std::vector<std::wstring> ListKeptFiles(const std::wstring& dataFolder);

// The version's bytes; false for a damaged or unreadable version.
bool ReadVersion(const Version& version, std::vector<uint8_t>& bytes);

// Puts the version's bytes back over `path` through the atomic write, the
// current file kept first as the action "restore".
bool RestoreVersion(const std::wstring& path, const Version& version, const KeepRequest& request,
                    std::string& error);

// Removes the versions the retention lets go; the newest always stays.
void PruneVersions(const std::wstring& dataFolder, const std::wstring& name, const Retention& retention,
                   int64_t nNowNs);

// The folder that keeps the versions of the file `name` of the data folder.
std::wstring VersionFolder(const std::wstring& dataFolder, const std::wstring& name);

// The hash the index keeps of a version's bytes.
uint64_t HashBytes(const std::vector<uint8_t>& bytes);

// "2026-12-13 08:10:05" in local time.
std::string FormatTime(int64_t nTimeNs);

}  // namespace history
