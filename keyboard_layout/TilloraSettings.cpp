#include "keyboard_layout/TilloraSettings.h"

#include <charconv>
#include <filesystem>
#include <vector>

#include "common/Profile.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

// Sections, keys and defaults as the main tool has them.
constexpr const wchar_t* SECTION_DEFAULT = L"DEFAULT";
constexpr const wchar_t* SECTION_LIST = L"ECR LIST";
constexpr const wchar_t* SECTION_LEGENDS = L"KEYVANE";
constexpr const wchar_t* KEY_PITCH = L"KeyPitch";
constexpr const wchar_t* DEFAULT_MODEL = L"ARVO-5X Ver1.00";
constexpr const wchar_t* DEFAULT_LIBRARY = L"./Arvodll.so";
// The main tool keeps at most this many characters of a value.
constexpr size_t MAX_VALUE_CHARS = 127;

struct TextSetting {
  const wchar_t* section;
  const wchar_t* key;
  std::wstring TilloraSettings::*value;
  const wchar_t* defaultValue;
};

const TextSetting kTextSettings[] = {
    {SECTION_DEFAULT, L"DataPath", &TilloraSettings::strDataPath, L"./Data"},
    {SECTION_DEFAULT, L"EcrName", &TilloraSettings::strModel, DEFAULT_MODEL},
    {SECTION_DEFAULT, L"Language", &TilloraSettings::strLanguage, L"JPN"},
    {SECTION_DEFAULT, L"CapPath", &TilloraSettings::strCapPath, L"./Cap"},
    {SECTION_LIST, L"ListPath", &TilloraSettings::strListPath, L"./Ecr.lst"},
};

std::wstring Trim(const std::wstring& text) {
  const wchar_t* blanks = L" \t\r\n";
  const size_t begin = text.find_first_not_of(blanks);
  if (begin == std::wstring::npos) return std::wstring();
  return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

// The model list is single-byte text: UTF-8 when it is valid UTF-8, else
// Windows-1252. "//" starts a comment line; a line is split at its last "=".
std::map<std::wstring, std::wstring> ReadModelList(const std::wstring& path) {
  std::map<std::wstring, std::wstring> models;
  std::vector<uint8_t> bytes;
  if (platform::ReadFileBytes(path, bytes)) {
    const std::string raw(bytes.begin(), bytes.end());
    const std::wstring text =
        platform::IsValidUtf8(bytes.data(), bytes.size()) ? platform::Utf8ToWide(raw) : platform::Cp1252ToWide(raw);
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find(L'\n', start);
      if (end == std::wstring::npos) end = text.size();
      const std::wstring line = text.substr(start, end - start);
      start = end + 1;
      const size_t equals = line.rfind(L'=');
      if (line.compare(0, 2, L"//") == 0 || equals == std::wstring::npos) continue;
      models[Trim(line.substr(0, equals))] = Trim(line.substr(equals + 1));
    }
  }
  if (models.empty()) models[DEFAULT_MODEL] = DEFAULT_LIBRARY;
  return models;
}

// The pitch is written and read with a decimal point whatever the locale.
double ReadKeyPitch(const CProfile& profile) {
  const std::string text = platform::WideToUtf8(profile.GetString(SECTION_LEGENDS, KEY_PITCH));
  double pitch = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pitch);
  const bool whole = error == std::errc() && end == text.data() + text.size();
  return whole && IsValidKeyPitch(pitch) ? pitch : TilloraSettings::DEFAULT_KEY_PITCH_MM;
}

}  // namespace

std::wstring TilloraSettings::LibraryPath() const {
  auto found = mapModels.find(strModel);
  return found == mapModels.end() ? std::wstring() : found->second;
}

TilloraSettings ReadTilloraSettings() {
  TilloraSettings settings;
  std::error_code ignored;
  settings.strIniPath = platform::JoinPath(platform::FromNativePath(std::filesystem::current_path(ignored).string()),
                                           TilloraSettings::FILE_NAME);
  CProfile profile;
  settings.bIniFound = profile.Load(settings.strIniPath);
  for (const TextSetting& setting : kTextSettings)
    settings.*setting.value = profile.GetString(setting.section, setting.key, setting.defaultValue, MAX_VALUE_CHARS);
  settings.mapModels = ReadModelList(settings.strListPath);
  settings.dKeyPitchMm = ReadKeyPitch(profile);
  return settings;
}

bool IsValidKeyPitch(double pitchMm) {
  return pitchMm >= TilloraSettings::MIN_KEY_PITCH_MM && pitchMm <= TilloraSettings::MAX_KEY_PITCH_MM;
}

bool SaveKeyPitch(const std::wstring& iniPath, double pitchMm) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, pitchMm);
  return WriteProfileString(iniPath, SECTION_LEGENDS, KEY_PITCH,
                            platform::Utf8ToWide(std::string(text, written.ptr)));
}
