/*
 * Compares register files held in two folders and provides a private scratch folder for the
 * register's read-back copies. CReadBackFolder makes a uniquely named folder under the system
 * temporary folder and removes it with its contents on destruction; Made reports whether creation
 * succeeded. ReportDifferences walks the checked register rows and resolves each object's file in
 * both folders. ReportFile then prints OK, the differing fields, or why the fields could not be
 * compared.
 */
#include "SendChecks.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "history/RegisterDiff.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

namespace fs = std::filesystem;

// Random names tried before giving up; m_strPath then stays empty and Made() is false.
constexpr int kNameTries = 100;

std::string Utf8(const std::wstring& text) { return platform::WideToUtf8(text); }

// Prints the differences of two copies of the object's file; false when they differ.
bool ReportFile(CEcrData& data, const std::wstring& older, const std::wstring& newer, const char* label) {
  const std::string name = Utf8(data.m_strFile);
  std::vector<uint8_t> a, b;
  // A file that cannot be read counts as differing.
  if (!platform::ReadFileBytes(older, a) || !platform::ReadFileBytes(newer, b)) {
    std::printf("%s: %s was not read back\n", label, name.c_str());
    return false;
  }
  if (a == b) {
    std::printf("%s: %s OK\n", label, name.c_str());
    return true;
  }
  std::printf("%s: %s differs\n", label, name.c_str());
  history::RegisterComparison comparison;
  // When either file does not load as the object's kind, only the two sizes are printed.
  if (history::CompareRegisterFiles(data, older, newer, comparison) != history::COMPARE_DONE) {
    std::printf("  %zu and %zu bytes; the fields cannot be compared\n", a.size(), b.size());
    return false;
  }
  for (const std::wstring& line : history::DescribeDifferences(comparison)) std::printf("  %s\n", Utf8(line).c_str());
  return false;
}

}  // namespace

CReadBackFolder::CReadBackFolder() {
  std::error_code code;
  const fs::path base = fs::temp_directory_path(code);
  if (code) return;
  std::random_device random;
  for (int i = 0; i < kNameTries; ++i) {
    const fs::path folder = base / ("ecrtool-" + std::to_string(random()));
    // create_directory returns false for a folder that already exists, so a taken name moves on to
    // the next random number.
    if (fs::create_directory(folder, code) && !code) {
      fs::permissions(folder, fs::perms::owner_all, code);
      m_strPath = folder.string() + "/";
      return;
    }
  }
}

CReadBackFolder::~CReadBackFolder() {
  std::error_code ignored;
  // Only a folder that this object made is removed.
  if (Made()) fs::remove_all(m_strPath, ignored);
}

int ReportDifferences(CLibrarySession& library, const std::vector<exchange::TransferRow>& rows,
                      const std::wstring& olderFolder, const std::wstring& newerFolder, const char* label) {
  int differing = 0;
  for (const exchange::TransferRow& row : rows) {
    // Unchecked rows and reports are skipped, so only register files are compared.
    if (!row.bChecked || row.bReport) continue;
    CEcrData* data = library.DataFromIndex(row.nDataIndex);
    if (!data) continue;
    const std::wstring older = platform::ResolveInFolder(olderFolder, data->m_strFile);
    const std::wstring newer = platform::ResolveInFolder(newerFolder, data->m_strFile);
    if (!ReportFile(*data, older, newer, label)) ++differing;
  }
  return differing;
}
