/*
 * Reads the poll configuration into one PollRegister per INI section, and gathers every problem as
 * a message instead of stopping at the first. ReadPollConfig loads the profile and passes each
 * section to ReadRegister. ReadRegister checks the keys against kKeys and kRequired, resolves
 * relative paths against the file's folder, and splits Reports with Words and ReadReport against
 * the caller's table of report codes. The call succeeds only if it added no message, and the
 * sections it read stay in `registers` even when it fails.
 */
#include "sales/PollConfig.h"

#include <algorithm>
#include <cctype>

#include "common/Profile.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

// Keys accepted in a section, matched without regard to case. Any other key is reported but does
// not stop the section from being read.
const char* const kKeys[] = {"Folder", "Port", "Baud", "Reports", "Mode", "Database"};
const char* const kRequired[] = {"Folder", "Port", "Reports"};

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// Rejects a sign, an empty text and zero. At most nine digits keeps std::stol in range, so "0" and
// "-5" fail and "19200" passes.
bool IsPositiveNumber(const std::string& text) {
  return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos &&
         std::stol(text) > 0;
}

// Blank- or comma-separated words.
std::vector<std::string> Words(const std::string& text) {
  // Runs of blanks, commas or tabs give no empty words: "A, B" yields {"A", "B"}.
  std::vector<std::string> words;
  std::string word;
  // The extra space at the end pushes out the last word, which has no separator after it.
  for (char c : text + ' ') {
    if (c != ' ' && c != ',' && c != '\t') word += c;
    else if (!word.empty()) words.push_back(std::move(word)), word.clear();
  }
  return words;
}

// CODE[:FIRST[:LAST]] with the numbers the code takes, each at least 1;
// "" or the problem.
std::string ReadReport(const std::string& spec, const ReportNumberCounts& known, PollReport& report) {
  std::vector<std::string> parts;
  // Splits on every colon, keeping empty pieces. "DEPT:1:10" gives {"DEPT", "1", "10"}, and
  // "DEPT:" gives {"DEPT", ""}, whose empty number then fails. The loop ends once begin passes the
  // last piece's end.
  for (size_t begin = 0, end; begin <= spec.size(); begin = end + 1) {
    end = std::min(spec.find(':', begin), spec.size());
    parts.push_back(spec.substr(begin, end - begin));
  }
  const auto code = known.find(parts[0]);
  if (code == known.end()) return "unknown report " + parts[0];
  // The count must match exactly. A code whose count is 2 written as "PLU:5" gives "takes 2
  // number(s), not 1".
  if (static_cast<int>(parts.size()) - 1 != code->second)
    return "report " + parts[0] + " takes " + std::to_string(code->second) + " number(s), not " +
           std::to_string(parts.size() - 1);
  for (size_t i = 1; i < parts.size(); ++i)
    if (!IsPositiveNumber(parts[i])) return "report " + spec + ": the numbers must be at least 1";
  report.code = parts[0];
  if (parts.size() > 1) report.first = std::stoi(parts[1]);
  if (parts.size() > 2) report.last = std::stoi(parts[2]);
  return std::string();
}

std::string Value(const CProfile& profile, const std::wstring& section, const char* key) {
  return platform::WideToUtf8(profile.GetString(section, platform::Utf8ToWide(key)));
}

// A relative path is taken from the configuration's folder, so that a timer
// or cron job polls the same folders whatever its working directory.
std::string BesideConfig(const std::wstring& configFolder, const std::string& path) {
  // An empty path stays empty, a path starting with '/' is absolute, and with no folder known
  // there is nothing to join.
  if (path.empty() || path[0] == '/' || configFolder.empty()) return path;
  return platform::WideToUtf8(platform::JoinPath(configFolder, platform::Utf8ToWide(path)));
}

bool IsServerAddress(const std::string& database) { return database.find("://") != std::string::npos; }

void ReadRegister(const CProfile& profile, const std::wstring& section, const std::wstring& configFolder,
                  const ReportNumberCounts& known, PollRegister& entry, std::vector<std::string>& errors) {
  entry.name = platform::WideToUtf8(section);
  const std::string where = "[" + entry.name + "]: ";
  for (const auto& field : profile.Entries(section)) {
    const std::wstring& key = field.first;
    if (std::none_of(std::begin(kKeys), std::end(kKeys),
                     [&key](const char* name) { return platform::EqualsNoCase(key, platform::Utf8ToWide(name)); }))
      errors.push_back(where + "unknown key " + platform::WideToUtf8(key));
  }
  for (const char* key : kRequired)
    if (Value(profile, section, key).empty()) errors.push_back(where + "missing " + key + "=");
  entry.folder = BesideConfig(configFolder, Value(profile, section, "Folder"));
  entry.port = Value(profile, section, "Port");
  entry.database = Value(profile, section, "Database");
  // A value containing "://" is a server address and is kept as written. Anything else is a file
  // path, resolved like Folder=.
  if (!IsServerAddress(entry.database)) entry.database = BesideConfig(configFolder, entry.database);
  const std::string baud = Value(profile, section, "Baud");
  if (!baud.empty() && !IsPositiveNumber(baud)) errors.push_back(where + "Baud=" + baud + " is not a positive number");
  // An unusable Baud= leaves the default rate of 19200 in place.
  if (!baud.empty() && IsPositiveNumber(baud)) entry.baudRate = std::stol(baud);
  const std::string mode = Upper(Value(profile, section, "Mode"));
  if (mode != "" && mode != "X" && mode != "Z") errors.push_back(where + "Mode=" + mode + " is not X or Z");
  // An empty or unknown mode leaves zReset true. An unknown one has already been reported.
  entry.zReset = mode != "X";
  for (const std::string& word : Words(Value(profile, section, "Reports"))) {
    PollReport report;
    // Codes are uppercased before the lookup, so "dept:1" matches the key "DEPT".
    const std::string problem = ReadReport(Upper(word), known, report);
    if (!problem.empty()) errors.push_back(where + problem);
    // The report is kept even when refused. The message already makes ReadPollConfig return false.
    entry.reports.push_back(report);
  }
}

}  // namespace

bool ReadPollConfig(const std::wstring& path, const ReportNumberCounts& known, std::vector<PollRegister>& registers,
                    std::vector<std::string>& errors) {
  CProfile profile;
  if (!profile.Load(path)) {
    errors.push_back("cannot read " + platform::WideToUtf8(path));
    return false;
  }
  // Messages already in `errors` from earlier calls do not count against this file.
  const size_t errorsBefore = errors.size();
  for (const std::wstring& section : profile.Sections()) {
    registers.emplace_back();
    // Each new register is appended at the back, so registers that were already in the vector are
    // kept.
    ReadRegister(profile, section, platform::FolderOf(path), known, registers.back(), errors);
  }
  // A readable file with no section is a problem too, so this call returns false.
  if (registers.empty()) errors.push_back(platform::WideToUtf8(path) + " names no register (one [NAME] section each)");
  return errors.size() == errorsBefore;
}
