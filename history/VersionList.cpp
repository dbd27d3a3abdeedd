#include "history/VersionList.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <sstream>

#include "history/RegisterDiff.h"
#include "platform/FileSystem.h"

namespace history {

namespace {

// The current file is hashed like a version; larger files are kept by no one.
constexpr size_t kMaxHashedBytes = 64u << 20;
// A kept outcome: whether both sides loaded, whether the bytes were the same,
// then per changed table "index:changed:added:removed". Table names are not
// kept, so a summary shows in the captions of the moment.
constexpr int kSummaryColumns = 3;

struct Content {
  uint64_t uHash = 0;
  uint64_t nSize = 0;
};

// One line of the summary file: the two contents, then the outcome.
std::string PairKey(const Content& older, const Content& newer) {
  char key[96];
  std::snprintf(key, sizeof key, "%016" PRIx64 "\t%" PRIu64 "\t%016" PRIx64 "\t%" PRIu64, older.uHash, older.nSize,
                newer.uHash, newer.nSize);
  return key;
}

using KeptSummaries = std::map<std::string, std::string>;  // pair key -> outcome

std::wstring SummaryPath(const std::wstring& dataFolder, const std::wstring& name) {
  return platform::JoinPath(VersionFolder(dataFolder, name), kSummaryFileName);
}

KeptSummaries ReadSummaries(const std::wstring& path) {
  KeptSummaries summaries;
  std::vector<uint8_t> bytes;
  platform::ReadFileWithin(path, bytes, kMaxHashedBytes);
  std::istringstream lines(std::string(bytes.begin(), bytes.end()));
  std::string line;
  while (std::getline(lines, line)) {
    // The key is the first four cells.
    size_t end = 0;
    int tabs = 0;
    for (; end < line.size() && tabs < 4; ++end)
      if (line[end] == '\t') ++tabs;
    if (tabs == 4) summaries[line.substr(0, end - 1)] = line.substr(end);
  }
  return summaries;
}

void WriteSummaries(const std::wstring& path, const KeptSummaries& summaries) {
  std::string text;
  for (const auto& entry : summaries) text += entry.first + "\t" + entry.second + "\n";
  // A folder that cannot take it only makes the next listing compare again.
  platform::WriteFileAtomic(path, text);
}

std::string EncodeOutcome(CompareOutcome outcome, const RegisterComparison& comparison) {
  std::string text = std::to_string(static_cast<int>(outcome)) + "\t" + (comparison.bSameBytes ? "1" : "0") + "\t";
  for (const TableChanges& table : comparison.tables) {
    char part[64];
    std::snprintf(part, sizeof part, "%s%d:%d:%d:%d", text.back() == '\t' ? "" : ",", table.nTable, table.nChanged,
                  table.nAdded, table.nRemoved);
    text += part;
  }
  return text;
}

// A count of up to six digits followed by `separator` ('\0': the end).
bool ReadCount(std::istream& in, int& count, char separator) {
  std::string digits;
  if (!std::getline(in, digits, separator ? separator : '\n')) return false;
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  count = std::stoi(digits);
  return separator || in.peek() == std::char_traits<char>::eof();
}

// The summary of a kept outcome; false when the line does not read or names
// a table the object does not have (it is then compared again).
bool DecodeSummary(CEcrData& data, const std::string& kept, std::wstring& summary) {
  std::vector<std::string> cells;
  std::istringstream stream(kept);
  for (std::string cell; std::getline(stream, cell, '\t');) cells.push_back(cell);
  if (cells.size() == kSummaryColumns - 1) cells.emplace_back();
  if (cells.size() != kSummaryColumns || cells[1].size() != 1 || (cells[1][0] != '0' && cells[1][0] != '1'))
    return false;
  if (cells[0] != std::to_string(COMPARE_DONE)) {
    if (cells[0] != std::to_string(COMPARE_OLD_UNLOADABLE) && cells[0] != std::to_string(COMPARE_NEW_UNLOADABLE))
      return false;
    summary = L"not comparable";
    return true;
  }
  RegisterComparison comparison;
  comparison.bSameBytes = cells[1][0] == '1';
  std::istringstream tables(cells[2]);
  for (std::string part; std::getline(tables, part, ',');) {
    TableChanges changes;
    std::istringstream numbers(part);
    if (!ReadCount(numbers, changes.nTable, ':') || !ReadCount(numbers, changes.nChanged, ':') ||
        !ReadCount(numbers, changes.nAdded, ':') || !ReadCount(numbers, changes.nRemoved, '\0'))
      return false;
    const stTable_t* table = changes.nTable < data.GetTableCount() ? data.GetTable(changes.nTable) : nullptr;
    if (!table) return false;
    changes.strTable = TableName(*table);
    comparison.tables.push_back(changes);
  }
  summary = SummarizeChanges(comparison);
  return true;
}

std::wstring Summarize(CEcrData& data, const std::wstring& olderPath, const std::wstring& newerPath,
                       std::string& outcome) {
  RegisterComparison comparison;
  const CompareOutcome compared = CompareRegisterFiles(data, olderPath, newerPath, comparison);
  outcome = EncodeOutcome(compared, comparison);
  return compared == COMPARE_DONE ? SummarizeChanges(comparison) : L"not comparable";
}

// The index of the next sound version after `index`, or versions.size().
size_t NextSound(const std::vector<Version>& versions, size_t index) {
  size_t next = index + 1;
  while (next < versions.size() && !versions[next].strDamage.empty()) ++next;
  return next;
}

}  // namespace

std::vector<ListedVersion> ListVersionsWithSummaries(CEcrData* data, const std::wstring& dataFolder,
                                                     const std::wstring& name) {
  const std::vector<Version> versions = ListVersions(dataFolder, name);
  std::vector<ListedVersion> listed;
  for (const Version& v : versions) listed.push_back({v, std::wstring()});
  if (!data || versions.empty()) return listed;

  const std::wstring currentPath = platform::ResolveInFolder(dataFolder, name);
  const bool currentExists = platform::GetFileStatus(currentPath).bExists;
  std::vector<uint8_t> currentBytes;
  // A current file that cannot be hashed is compared on every listing.
  const bool currentHashed =
      platform::ReadFileWithin(currentPath, currentBytes, kMaxHashedBytes) == platform::READ_WHOLE;
  const Content current{currentHashed ? HashBytes(currentBytes) : 0, currentBytes.size()};

  const std::wstring summaryPath = SummaryPath(dataFolder, name);
  const KeptSummaries kept = ReadSummaries(summaryPath);
  KeptSummaries used;  // only the pairs of this listing stay
  bool compared = false;
  for (size_t i = 0; i < versions.size(); ++i) {
    const Version& v = versions[i];
    if (!v.strDamage.empty()) continue;
    const size_t next = NextSound(versions, i);
    const bool newest = next == versions.size();
    if (newest && !currentExists) {
      listed[i].strSummary = L"file removed";
      continue;
    }
    const std::wstring& newerPath = newest ? currentPath : versions[next].strPath;
    if (newest && !currentHashed) {
      std::string unkept;
      listed[i].strSummary = Summarize(*data, v.strPath, newerPath, unkept);
      continue;
    }
    const Content newer = newest ? current : Content{versions[next].uHash, versions[next].nSize};
    const std::string key = PairKey({v.uHash, v.nSize}, newer);
    auto found = kept.find(key);
    if (found != kept.end() && DecodeSummary(*data, found->second, listed[i].strSummary)) {
      used[key] = found->second;
      continue;
    }
    listed[i].strSummary = Summarize(*data, v.strPath, newerPath, used[key]);
    compared = true;
  }
  if (compared || used.size() != kept.size()) WriteSummaries(summaryPath, used);
  return listed;
}

}  // namespace history
