#include "platform/ProcessList.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace platform {

namespace {

const std::filesystem::path kProcFolder = "/proc";

bool IsProcessFolder(const std::filesystem::directory_entry& entry) {
  const std::string name = entry.path().filename().string();
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char ch) { return std::isdigit(ch); });
}

// The first line of a file of /proc; empty when the process has gone.
std::string FirstLine(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

// The state letter follows the name in parentheses, and the name may itself
// hold ") ": the last one ends it.
bool HasEnded(const std::filesystem::path& processFolder) {
  const std::string stat = FirstLine(processFolder / "stat");
  const size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos || nameEnd + 2 >= stat.size()) return true;
  const char state = stat[nameEnd + 2];
  return state == 'Z' || state == 'X';
}

}  // namespace

ProcessSearch FindProcessNamed(const std::string& name) {
  std::error_code error;
  std::filesystem::directory_iterator processes(kProcFolder, error);
  if (error) return ProcessSearch::Failed;
  for (const std::filesystem::directory_entry& entry : processes) {
    if (!IsProcessFolder(entry)) continue;
    if (FirstLine(entry.path() / "comm") == name && !HasEnded(entry.path())) return ProcessSearch::Found;
  }
  return ProcessSearch::NotFound;
}

}  // namespace platform
