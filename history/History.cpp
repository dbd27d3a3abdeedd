/*
 * Keeps earlier copies of a data-folder file under History/NAME: one numbered file per version
 * plus the tab-separated index versions.lst, which records number, time, action, port, size and
 * hash in the order kept. KeepVersion reads the current bytes and skips them when the newest sound
 * version holds the same. Otherwise it stores them under the next free number by hard link or
 * atomic copy, appends the index line and then prunes. ListVersions rebuilds the list from the
 * index, checks each listed file, and reports unparsable lines and unlisted entries as damaged.
 * PruneVersions rewrites the index before deleting files, and RestoreVersion keeps the current
 * file before writing a version back.
 */
#include "history/History.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "common/Profile.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace history {

const wchar_t kHistoryFolder[] = L"History";
const wchar_t kSummaryFileName[] = L"summaries.lst";

namespace {

namespace fs = std::filesystem;

const wchar_t kIndexName[] = L"versions.lst";
const wchar_t kVersionSuffix[] = L".ver";
// A data folder's files are register images and reports of a few hundred KB
// at most; anything far larger is no file the system replaces.
constexpr size_t kMaxKeptBytes = 64u << 20;
constexpr int64_t kNsPerDay = 86400LL * 1000000000LL;
constexpr int kIndexColumns = 6;
// Numbers tried past stray files and keeps of other programs before giving up.
constexpr int kNumberTries = 100;

std::string Utf8(const std::wstring& text) { return platform::WideToUtf8(text); }

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Six digits, zero-padded: number 7 gives "000007.ver"; numbers past 999999 simply get more
// digits.
std::wstring VersionFileName(int number) {
  wchar_t buffer[24];
  std::swprintf(buffer, 24, L"%06d", number);
  return buffer + std::wstring(kVersionSuffix);
}

// Tabs and line breaks would split an index line.
std::wstring Cell(std::wstring text) {
  for (wchar_t& ch : text)
    if (ch == L'\t' || ch == L'\n' || ch == L'\r') ch = L' ';
  return text;
}

// The columns are number, time in ns, action, port, size, and hash as 16 hex digits; an empty port
// leaves two tabs side by side, as in "3\t<ns>\treceive\t\t2048\t<hash>\n".
std::string IndexLine(const Version& v) {
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "%d\t%lld\t", v.nNumber, static_cast<long long>(v.nTimeNs));
  char tail[64];
  std::snprintf(tail, sizeof tail, "\t%llu\t%016llx\n", static_cast<unsigned long long>(v.nSize),
                static_cast<unsigned long long>(v.uHash));
  return numbers + Utf8(Cell(v.strAction)) + "\t" + Utf8(Cell(v.strPort)) + tail;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream stream(line);
  while (std::getline(stream, cell, '\t')) cells.push_back(cell);
  // getline yields no cell after a final tab, so one is added: "a\tb\t" splits into "a", "b" and
  // "", while "a\t\tb" already gives "a", "" and "b".
  if (!line.empty() && line.back() == '\t') cells.emplace_back();
  return cells;
}

bool ParseIndexLine(const std::string& line, Version& v) {
  const std::vector<std::string> cells = SplitTabs(line);
  // A line cut short by a crash, or one with an extra tab, fails here and is listed as damaged.
  if (cells.size() != kIndexColumns) return false;
  char* end = nullptr;
  const long number = std::strtol(cells[0].c_str(), &end, 10);
  // The whole cell must be digits and the number positive; an empty cell reads as 0 and is
  // refused.
  if (*end || number <= 0) return false;
  const long long time = std::strtoll(cells[1].c_str(), &end, 10);
  if (*end) return false;
  const unsigned long long size = std::strtoull(cells[4].c_str(), &end, 10);
  if (*end) return false;
  const unsigned long long hash = std::strtoull(cells[5].c_str(), &end, 16);
  // strtoull takes an empty cell as 0 with end at the terminator, so the hash cell is separately
  // required to be non-empty.
  if (*end || cells[5].empty()) return false;
  v.nNumber = static_cast<int>(number);
  v.nTimeNs = time;
  v.strAction = platform::Utf8ToWide(cells[2]);
  v.strPort = platform::Utf8ToWide(cells[3]);
  v.nSize = size;
  v.uHash = hash;
  return true;
}

std::string SystemWords(const std::error_code& code) { return code.message(); }

// One more line at the end of the index: cheaper than rewriting it, and a
// line cut short by a crash is merely listed as damaged.
bool AppendIndexLine(const std::wstring& folder, const Version& v) {
  std::ofstream index(platform::NativePath(platform::JoinPath(folder, kIndexName)), std::ios::binary | std::ios::app);
  index << IndexLine(v);
  index.flush();
  return index.good();
}

enum StoreOutcome { STORED, NAME_TAKEN, STORE_FAILED };

// The system replaces a data file by renaming a new one over it, so a hard
// link keeps the old bytes without copying them; where the file system has
// no links, a copy does. A name already taken (another program keeping the
// same file at the same moment) is never overwritten.
StoreOutcome StoreBytes(const std::wstring& source, const std::vector<uint8_t>& bytes, const std::wstring& target) {
  const std::string native = platform::NativePath(target);
  std::error_code code;
  // The name is checked before linking, so a stray or concurrent file under it is reported as
  // taken and the caller moves on to the next number.
  if (fs::exists(native, code)) return NAME_TAKEN;
  // A link to a symbolic link would keep the link, not the bytes.
  if (!fs::is_symlink(platform::NativePath(source), code))
    fs::create_hard_link(platform::NativePath(source), native, code);
  else
    code = std::make_error_code(std::errc::not_supported);
  if (!code) return STORED;
  // The link can still lose a race for the name after the existence check; that also sends the
  // caller on to the next number.
  if (code == std::errc::file_exists) return NAME_TAKEN;
  // Any other link error, or a symbolic-link source, falls back to writing the bytes already read.
  return platform::WriteFileAtomic(target, bytes) ? STORED : STORE_FAILED;
}

bool WriteIndex(const std::wstring& folder, const std::vector<Version>& versions) {
  std::string text;
  for (const Version& v : versions)
    if (v.strDamage.empty()) text += IndexLine(v);
  return platform::WriteFileAtomic(platform::JoinPath(folder, kIndexName), text);
}

std::vector<Version> SoundVersions(const std::wstring& dataFolder, const std::wstring& name) {
  std::vector<Version> versions = ListVersions(dataFolder, name);
  versions.erase(std::remove_if(versions.begin(), versions.end(), [](const Version& v) { return !v.strDamage.empty(); }),
                 versions.end());
  return versions;
}

bool SameBytes(const Version& newest, const std::vector<uint8_t>& bytes, uint64_t hash) {
  // Hash and size are compared first, so an unchanged file usually costs no read of the kept
  // bytes. An unreadable newest version counts as different, and a new one is kept.
  if (newest.uHash != hash || newest.nSize != bytes.size()) return false;
  std::vector<uint8_t> kept;
  return ReadVersion(newest, kept) && kept == bytes;
}

bool MakeFolder(const std::wstring& folder, std::string& error) {
  std::error_code code;
  fs::create_directories(platform::NativePath(folder), code);
  // Success is judged by the folder existing afterwards: a folder that was already there passes,
  // and a plain file under the name fails with "is not a folder".
  if (fs::is_directory(platform::NativePath(folder))) return true;
  error = Utf8(folder) + ": " + (code ? SystemWords(code) : "is not a folder");
  return false;
}

void RemoveFile(const std::wstring& path) {
  std::error_code ignored;
  fs::remove(platform::NativePath(path), ignored);
}

}  // namespace

// Kept names ignore case as every look-up in a data folder does.
std::wstring VersionFolder(const std::wstring& dataFolder, const std::wstring& name) {
  // Example: "abc.ecr" and "ABC.ECR" share the folder History/ABC.ECR.
  return platform::JoinPath(platform::JoinPath(dataFolder, kHistoryFolder), platform::ToUpper(name));
}

uint64_t HashBytes(const std::vector<uint8_t>& bytes) {
  uint64_t hash = 1469598103934665603ULL;  // FNV-1a
  for (uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ULL;
  return hash;
}

Retention ReadRetention(const std::wstring& profilePath) {
  Retention retention;
  auto number = [&](const wchar_t* key, int fallback) {
    const std::string text = Utf8(ReadProfileString(profilePath, L"History", key));
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Only whole numbers from 0 to 100000 are taken; "", "12x" or "-1" keep the default, so
    // Days=abc leaves 90.
    return text.empty() || *end || value < 0 || value > 100000 ? fallback : static_cast<int>(value);
  };
  retention.nDays = number(L"Days", retention.nDays);
  retention.nKeepLast = number(L"KeepLast", retention.nKeepLast);
  return retention;
}

std::vector<Version> ListVersions(const std::wstring& dataFolder, const std::wstring& name) {
  const std::wstring folder = VersionFolder(dataFolder, name);
  std::vector<Version> versions;
  std::vector<uint8_t> index;
  platform::ReadFileWithin(platform::JoinPath(folder, kIndexName), index, kMaxKeptBytes);
  std::istringstream lines(std::string(index.begin(), index.end()));
  std::string line;
  std::set<std::wstring> listed;
  // Index lines come in append order, so versions are listed oldest first, and damaged lines keep
  // their place among them.
  while (std::getline(lines, line)) {
    Version v;
    if (!ParseIndexLine(line, v)) {
      // No path is set for such an entry, and ReadVersion refuses it as damaged.
      v.strDamage = "unreadable index line";
      versions.push_back(v);
      continue;
    }
    v.strPath = platform::JoinPath(folder, VersionFileName(v.nNumber));
    listed.insert(VersionFileName(v.nNumber));
    const platform::FileStatus status = platform::GetFileStatus(v.strPath);
    // A listed number whose file is gone, is a folder, or has a different size than the index
    // records is still listed, but marked damaged.
    if (!status.bExists || status.bDirectory) v.strDamage = "the kept bytes are missing";
    else if (status.nSize != v.nSize) v.strDamage = "the kept bytes have the wrong size";
    versions.push_back(v);
  }
  std::error_code code;
  // Entries the index does not name follow the listed versions; a missing folder sets code and
  // adds nothing.
  for (fs::directory_iterator it(platform::NativePath(folder), code), end; !code && it != end; it.increment(code)) {
    const std::wstring entry = platform::FromNativePath(it->path().filename().string());
    // The index, the summary file and the atomic write's temporary names belong to the folder and
    // are not reported.
    if (entry == kIndexName || entry == kSummaryFileName || platform::IsWriteTemporaryName(entry)) continue;
    if (listed.count(entry)) continue;
    Version foreign;
    foreign.strPath = platform::JoinPath(folder, entry);
    foreign.strDamage = "not a kept version: " + Utf8(entry);
    versions.push_back(foreign);
  }
  return versions;
}

std::vector<std::wstring> ListKeptFiles(const std::wstring& dataFolder) {
  std::vector<std::wstring> names;
  std::error_code code;
  const std::string folder = platform::NativePath(platform::JoinPath(dataFolder, kHistoryFolder));
  // Only subfolders count; their names are the upper-cased names VersionFolder made, sorted.
  for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code))
    if (it->is_directory()) names.push_back(platform::FromNativePath(it->path().filename().string()));
  std::sort(names.begin(), names.end());
  return names;
}

bool ReadVersion(const Version& version, std::vector<uint8_t>& bytes) {
  if (!version.strDamage.empty()) return false;
  // A kept file whose size no longer matches its index line fails here.
  return platform::ReadFileWithin(version.strPath, bytes, kMaxKeptBytes) == platform::READ_WHOLE &&
         bytes.size() == version.nSize;
}

bool KeepVersion(const std::wstring& path, const KeepRequest& request, std::string& error) {
  // The name and data folder come from the resolved path, so the history sits beside the file it
  // resolves to.
  const std::wstring resolved = platform::ResolvePath(path);
  const platform::FileStatus status = platform::GetFileStatus(resolved);
  // A file that does not exist has nothing to keep, so the replace may go ahead.
  if (!status.bExists) return true;
  const std::wstring name = platform::FileNameOf(resolved);
  const std::string what = "cannot keep the previous version of " + Utf8(resolved) + " in its history: ";
  std::vector<uint8_t> bytes;
  const platform::ReadOutcome read = platform::ReadFileWithin(resolved, bytes, kMaxKeptBytes);
  if (read != platform::READ_WHOLE) {
    error = what + (read == platform::READ_TOO_LARGE ? "the file is too large" : platform::ReadProblem(resolved));
    return false;
  }
  const std::wstring dataFolder = platform::FolderOf(resolved);
  const std::wstring folder = VersionFolder(dataFolder, name);
  std::string problem;
  if (!MakeFolder(folder, problem)) {
    error = what + problem;
    return false;
  }
  // Damaged entries are left out, so numbering and the same-bytes check go by the newest sound
  // version.
  std::vector<Version> versions = SoundVersions(dataFolder, name);
  const uint64_t hash = HashBytes(bytes);
  // One time serves both the new version and the pruning, so a request with nNowNs set gives
  // repeatable results.
  const int64_t now = request.nNowNs ? request.nNowNs : NowNs();
  if (!versions.empty() && SameBytes(versions.back(), bytes, hash)) return true;

  Version v;
  // Example: a newest sound version 7 gives 8; if a stray 000008.ver exists, StoreBytes reports
  // the name taken and 9 is tried, up to kNumberTries numbers.
  v.nNumber = versions.empty() ? 1 : versions.back().nNumber + 1;
  v.nTimeNs = now;
  v.strAction = request.strAction;
  v.strPort = request.strPort;
  v.nSize = bytes.size();
  v.uHash = hash;
  StoreOutcome stored = NAME_TAKEN;
  for (int tries = 0; tries < kNumberTries; ++tries, ++v.nNumber) {
    v.strPath = platform::JoinPath(folder, VersionFileName(v.nNumber));
    stored = StoreBytes(resolved, bytes, v.strPath);
    if (stored != NAME_TAKEN) break;
  }
  // After kNumberTries taken names, stored stays NAME_TAKEN and the message names the last path
  // tried.
  if (stored != STORED) {
    error = what + Utf8(v.strPath) + ": " + platform::WriteProblem(v.strPath);
    return false;
  }
  if (!AppendIndexLine(folder, v)) {
    // The stored file is removed again so that it does not linger as an unlisted entry, which
    // ListVersions would report as damaged.
    RemoveFile(v.strPath);
    const std::wstring index = platform::JoinPath(folder, kIndexName);
    error = what + Utf8(index) + ": " + platform::WriteProblem(index);
    return false;
  }
  PruneVersions(dataFolder, name, request.retention, now);
  return true;
}

void PruneVersions(const std::wstring& dataFolder, const std::wstring& name, const Retention& retention,
                   int64_t nNowNs) {
  std::vector<Version> versions = SoundVersions(dataFolder, name);
  // At least one version is always kept, so the newest survives even with KeepLast=0.
  const size_t keepLast = static_cast<size_t>(std::max(1, retention.nKeepLast));
  if (versions.size() <= keepLast) return;
  // With Days capped at 100000 by ReadRetention, the span comes to at most 8.64e18 ns, below the
  // int64 limit.
  const int64_t oldestKept = nNowNs - static_cast<int64_t>(retention.nDays) * kNsPerDay;
  std::vector<Version> kept, dropped;
  for (size_t i = 0; i < versions.size(); ++i) {
    // A version stays when it is among the last keepLast or not older than the cut-off. Example:
    // with 25 versions, KeepLast 20 and Days 90, only the five oldest can go, and only those older
    // than 90 days.
    const bool recent = i + keepLast >= versions.size() || versions[i].nTimeNs >= oldestKept;
    (recent ? kept : dropped).push_back(versions[i]);
  }
  // The index goes first: a version it no longer names is merely a stray file.
  if (dropped.empty() || !WriteIndex(VersionFolder(dataFolder, name), kept)) return;
  // When the index cannot be rewritten nothing is removed, so every listed version still has its
  // file.
  for (const Version& v : dropped) RemoveFile(v.strPath);
}

bool RestoreVersion(const std::wstring& path, const Version& version, const KeepRequest& request,
                    std::string& error) {
  std::vector<uint8_t> bytes;
  // Reading first means a damaged version fails before anything is kept or written.
  if (!ReadVersion(version, bytes)) {
    error = "version " + std::to_string(version.nNumber) + " cannot be read" +
            (version.strDamage.empty() ? "" : ": " + version.strDamage);
    return false;
  }
  const std::wstring target = platform::ResolvePath(path);
  // Writability is checked before KeepVersion, so no version is kept for a restore that could not
  // write.
  const std::string problem = platform::WriteProblem(target);
  if (!problem.empty()) {
    error = "cannot write " + Utf8(target) + ": " + problem;
    return false;
  }
  // The current bytes are kept before they are overwritten; when that fails, the file is left as
  // it is.
  if (!KeepVersion(path, request, error)) return false;
  if (platform::WriteFileAtomic(target, bytes)) return true;
  error = "cannot write " + Utf8(target) + ": " + platform::WriteProblem(target);
  return false;
}

std::string FormatTime(int64_t nTimeNs) {
  // Nanoseconds are cut to whole seconds, and localtime_r gives the local time zone.
  const std::time_t seconds = static_cast<std::time_t>(nTimeNs / 1000000000LL);
  std::tm local{};
  localtime_r(&seconds, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  return buffer;
}

}  // namespace history
