/*
 * Both the picture list and the logo file list come from NamesIn, which reduces the folder's
 * matching paths to file names and keeps those the filter accepts. InitialLogoEntry picks the
 * entry to select by prefix, and SetAsLogo reads the whole logo file before writing the register
 * file atomically.
 */
#include "main_tool/logo/LogoFiles.h"

#include <QString>
#include <cstdint>

#include "platform/FileSystem.h"

namespace {

constexpr const wchar_t* kPicturePatterns[] = {L"*.bmp", L"*.png", L"*.jpg"};

// A name is a picture when any one of the three patterns matches it.
bool IsPicture(const std::wstring& name) {
  for (const wchar_t* pattern : kPicturePatterns)
    if (platform::MatchWildcard(pattern, name)) return true;
  return false;
}

// The file names of the folder that match, in folder order.
template <typename Accept>
std::vector<std::wstring> NamesIn(const std::wstring& folder, const std::wstring& pattern, Accept accept) {
  std::vector<std::wstring> names;
  for (const std::wstring& path : platform::FindFiles(folder, pattern)) {
    std::wstring name = platform::FileNameOf(path);
    if (accept(name)) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace

std::vector<std::wstring> PictureNames(const std::wstring& pictureFolder) {
  // Every file is listed with "*", and IsPicture then keeps only the pictures.
  return NamesIn(pictureFolder, L"*", IsPicture);
}

std::vector<std::wstring> LogoFileEntries(const std::wstring& registerFile, const std::wstring& pictureFolder,
                                          const std::wstring& logoCode) {
  // Example: code E7H lists names matching "*_E7H.ecr"; the register file comes first even when no
  // such files exist.
  std::vector<std::wstring> entries = {registerFile};
  for (std::wstring& name : NamesIn(pictureFolder, L"*_" + logoCode + L".ecr", [](const std::wstring&) { return true; }))
    entries.push_back(std::move(name));
  return entries;
}

size_t InitialLogoEntry(const std::vector<std::wstring>& entries, const std::wstring& initial) {
  const QString prefix = QString::fromStdWString(initial);
  for (size_t i = 0; i < entries.size(); ++i)
    if (QString::fromStdWString(entries[i]).startsWith(prefix, Qt::CaseInsensitive)) return i;
  // Without a match the register file, entry 0, is selected.
  return 0;
}

bool SetAsLogo(const std::wstring& pictureFolder, const std::wstring& logoFile, const std::wstring& dataFolder,
               const std::wstring& registerFile) {
  std::vector<uint8_t> bytes;
  // With no data folder or an unreadable logo file, false is returned and the register file is not
  // written.
  if (dataFolder.empty() || !platform::ReadFileBytes(platform::JoinPath(pictureFolder, logoFile), bytes))
    return false;
  return platform::WriteFileAtomic(platform::JoinPath(dataFolder, registerFile), bytes);
}
