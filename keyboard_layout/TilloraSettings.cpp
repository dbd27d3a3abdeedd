/*
 * Reads the main tool's Tillora.ini from the current folder into a TilloraSettings value. Each
 * text setting comes from a table of section, key, member pointer and default. The model list is
 * then read from the list path found that way. The key pitch is parsed on its own with a fallback
 * to the default. SaveKeyPitch writes the pitch in the same locale-free form that ReadKeyPitch
 * accepts, so a saved value reads back unchanged.
 */
#include "keyboard_layout/TilloraSettings.h"

#include <charconv>
#include <filesystem>

#include "common/ModelList.h"
#include "common/Profile.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

// Sections, keys and defaults as the main tool has them.
constexpr const wchar_t* SECTION_DEFAULT = L"DEFAULT";
constexpr const wchar_t* SECTION_LIST = L"ECR LIST";
constexpr const wchar_t* SECTION_LEGENDS = L"KEYVANE";
constexpr const wchar_t* KEY_PITCH = L"KeyPitch";
// The main tool keeps at most this many characters of a value.
constexpr size_t MAX_VALUE_CHARS = 127;

struct TextSetting {
  const wchar_t* section;
  const wchar_t* key;
  // A pointer to a member, so one loop can fill each string field of the settings from the table.
  std::wstring TilloraSettings::*value;
  const wchar_t* defaultValue;
};

const TextSetting kTextSettings[] = {
    {SECTION_DEFAULT, L"DataPath", &TilloraSettings::strDataPath, L"./Data"},
    {SECTION_DEFAULT, L"EcrName", &TilloraSettings::strModel, kDefaultModelName},
    {SECTION_DEFAULT, L"Language", &TilloraSettings::strLanguage, L"JPN"},
    {SECTION_DEFAULT, L"CapPath", &TilloraSettings::strCapPath, L"./Cap"},
    {SECTION_LIST, L"ListPath", &TilloraSettings::strListPath, L"./Ecr.lst"},
};

// The pitch is written and read with a decimal point whatever the locale.
double ReadKeyPitch(const CProfile& profile) {
  const std::string text = platform::WideToUtf8(profile.GetString(SECTION_LEGENDS, KEY_PITCH));
  double pitch = 0;
  // The value counts only when the whole text parses and lies in range. Empty text, "19mm" or 45
  // all give the 19 mm default.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pitch);
  const bool whole = error == std::errc() && end == text.data() + text.size();
  return whole && IsValidKeyPitch(pitch) ? pitch : TilloraSettings::DEFAULT_KEY_PITCH_MM;
}

}  // namespace

std::wstring TilloraSettings::LibraryPath() const {
  // An exact, case-sensitive map lookup; an unlisted model gives an empty path.
  auto found = mapModels.find(strModel);
  return found == mapModels.end() ? std::wstring() : found->second;
}

TilloraSettings ReadTilloraSettings() {
  TilloraSettings settings;
  std::error_code ignored;
  // The error_code overload keeps a failing current_path from throwing; the error itself is not
  // examined.
  settings.strIniPath = platform::JoinPath(platform::FromNativePath(std::filesystem::current_path(ignored).string()),
                                           TilloraSettings::FILE_NAME);
  CProfile profile;
  // Reading goes on when the file is missing, so every GetString below returns its default.
  settings.bIniFound = profile.Load(settings.strIniPath);
  for (const TextSetting& setting : kTextSettings)
    settings.*setting.value = profile.GetString(setting.section, setting.key, setting.defaultValue, MAX_VALUE_CHARS);
  // This must follow the loop, because strListPath is only filled there.
  settings.mapModels = ReadModelList(settings.strListPath);
  settings.dKeyPitchMm = ReadKeyPitch(profile);
  return settings;
}

bool IsValidKeyPitch(double pitchMm) {
  return pitchMm >= TilloraSettings::MIN_KEY_PITCH_MM && pitchMm <= TilloraSettings::MAX_KEY_PITCH_MM;
}

bool SaveKeyPitch(const std::wstring& iniPath, double pitchMm) {
  char text[32];
  // The same shortest, locale-free text as the reader parses, so the pitch round-trips exactly.
  const auto written = std::to_chars(text, text + sizeof text, pitchMm);
  return WriteProfileString(iniPath, SECTION_LEGENDS, KEY_PITCH,
                            platform::Utf8ToWide(std::string(text, written.ptr)));
}
