/*
 * Parses the model list file into a map from model name to library path. The file is read within a
 * size bound and decoded as UTF-8 when valid, otherwise as Windows-1252. When nothing is parsed,
 * the default model alone is returned.
 */
#include "common/ModelList.h"

#include <cstdint>
#include <vector>

#include "common/Profile.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

std::wstring Trim(const std::wstring& text) {
  const wchar_t* blanks = L" \t\r\n";
  const size_t begin = text.find_first_not_of(blanks);
  if (begin == std::wstring::npos) return std::wstring();
  // find_last_not_of cannot fail here, because begin found a non-blank. For example, "  a = b "
  // trims to "a = b".
  return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

std::wstring DecodeSingleByteText(const std::vector<uint8_t>& bytes) {
  const std::string text(bytes.begin(), bytes.end());
  return platform::IsValidUtf8(bytes.data(), bytes.size()) ? platform::Utf8ToWide(text) : platform::Cp1252ToWide(text);
}

}  // namespace

std::map<std::wstring, std::wstring> ReadModelList(const std::wstring& path) {
  std::map<std::wstring, std::wstring> models;
  std::vector<uint8_t> bytes;
  // Bounded like the settings file, so that a wrong path (a device, a FIFO)
  // cannot fill the memory.
  if (platform::ReadFileWithin(path, bytes, CProfile::MAX_FILE_BYTES) == platform::READ_WHOLE) {
    const std::wstring text = DecodeSingleByteText(bytes);
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find(L'\n', start);
      // A last line without a newline still counts.
      if (end == std::wstring::npos) end = text.size();
      const std::wstring line = text.substr(start, end - start);
      start = end + 1;
      const size_t equals = line.rfind(L'=');
      // A comment is recognised only when "//" opens the line with no leading blanks. A line
      // without '=' is skipped.
      if (line.compare(0, 2, L"//") == 0 || equals == std::wstring::npos) continue;
      // A later line with the same name replaces the earlier one, and splitting at the last '='
      // lets a name contain '='.
      models[Trim(line.substr(0, equals))] = Trim(line.substr(equals + 1));
    }
  }
  // This also applies to a readable file in which every line was a comment or lacked '='.
  if (models.empty()) models[kDefaultModelName] = kDefaultModelLibrary;
  return models;
}
