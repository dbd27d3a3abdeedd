/*
 * Reads and writes Tillora.ini through one table of keys, so Load and Save walk the same list
 * through pointers to members. Load fills each text or number field from its section and key,
 * using the key's default when it is missing. It then reads the model list from the path just
 * loaded. Save loads the file first so other lines are kept, and it writes only the keys marked
 * saved, numbers as decimal text.
 */
#include "main_tool/shell/ToolConfig.h"

#include "common/Profile.h"
#include "platform/FileSystem.h"
#include "platform/WorkingDirectory.h"

namespace {

// One key of Tillora.ini: where it lives, which field it fills, its default
// and whether a normal exit writes it back. Kept in the order the keys are
// read; the saved keys are written in the same order.
struct ConfigKey {
  const wchar_t* section;
  const wchar_t* key;
  // Exactly one of text and number is set in each entry; Load and Save choose the branch by
  // whether text is null.
  std::wstring CToolConfig::*text;  // null for an integer key
  int CToolConfig::*number;         // null for a text key
  const wchar_t* textDefault;
  int numberDefault;
  bool saved;
};

// Level, ToolName, CapEdit and AutoPopup have saved false. They are read but never written back,
// so the file's values stay and changes made while the program runs are not stored.
const ConfigKey kConfigKeys[] = {
    {L"DEFAULT", L"DataPath", &CToolConfig::m_strDataPath, nullptr, L"./Data", 0, true},
    {L"DEFAULT", L"BmpPath", &CToolConfig::m_strBmpPath, nullptr, L"./Bmp", 0, true},
    {L"DEFAULT", L"EcrName", &CToolConfig::m_strEcrName, nullptr, CToolConfig::kDefaultModel, 0, true},
    {L"DEFAULT", L"Language", &CToolConfig::m_strLanguage, nullptr, L"JPN", 0, true},
    {L"DEFAULT", L"CapPath", &CToolConfig::m_strCapPath, nullptr, L"./Cap", 0, true},
    {L"DEFAULT", L"Level", nullptr, &CToolConfig::m_nLevel, nullptr, 0, false},
    {L"EXEC PATH", L"Sendrix", &CToolConfig::m_strSendrix, nullptr, L"./Sendrix", 0, true},
    {L"EXEC PATH", L"Pictra", &CToolConfig::m_strPictra, nullptr, L"./Pictra", 0, true},
    {L"EXEC PATH", L"LogoAnim", &CToolConfig::m_strLogoAnim, nullptr, L"./findds.avi", 0, true},
    {L"COM SETTING", L"PortNo", nullptr, &CToolConfig::m_nPortNo, nullptr, 0, true},
    {L"COM SETTING", L"BaudRate", nullptr, &CToolConfig::m_nBaudRate, nullptr, 19200, true},
    {L"COM SETTING", L"ByteSize", nullptr, &CToolConfig::m_nByteSize, nullptr, 8, true},
    {L"COM SETTING", L"Parity", nullptr, &CToolConfig::m_nParity, nullptr, 1, true},
    {L"COM SETTING", L"SAnime", &CToolConfig::m_strSAnime, nullptr, L"./toCOMP.avi", 0, true},
    {L"COM SETTING", L"RAnime", &CToolConfig::m_strRAnime, nullptr, L"./toECR.avi", 0, true},
    {L"OPENING", L"ToolName", &CToolConfig::m_strToolName, nullptr, L"ARVO TOOL  Ver1.00", 0, false},
    {L"OPENING", L"EcrBmp", &CToolConfig::m_strEcrBmp, nullptr, L"./Ecr.bmp", 0, true},
    {L"OPENING", L"LogoBmp", &CToolConfig::m_strLogoBmp, nullptr, L"./Arvo.bmp", 0, true},
    {L"ECR LIST", L"ListPath", &CToolConfig::m_strListPath, nullptr, L"./Ecr.lst", 0, true},
    {L"OPTION", L"CapEdit", nullptr, &CToolConfig::m_nCapEdit, nullptr, 0, false},
    {L"OPTION", L"AutoPopup", nullptr, &CToolConfig::m_nAutoPopup, nullptr, 1, false},
};

}  // namespace

void CToolConfig::Load(const std::wstring& iniPath) {
  CProfile profile;
  profile.Load(iniPath);
  for (const ConfigKey& key : kConfigKeys) {
    if (key.text)
      this->*key.text = profile.GetString(key.section, key.key, key.textDefault, kMaxTextChars);
    else
      this->*key.number = static_cast<int>(profile.GetInt(key.section, key.key, key.numberDefault));
  }
  // Runs after the loop, so ListPath as read from the file (or its default ./Ecr.lst) is the path
  // used.
  LoadModelList(m_strListPath);
}

bool CToolConfig::Save(const std::wstring& iniPath) const {
  CProfile profile;
  profile.Load(iniPath);  // a missing file is created
  for (const ConfigKey& key : kConfigKeys) {
    if (!key.saved) continue;
    profile.SetString(key.section, key.key,
                      key.text ? this->*key.text : std::to_wstring(this->*key.number));
  }
  return profile.Save(iniPath);
}

void CToolConfig::LoadModelList(const std::wstring& listPath) { m_mapModels = ReadModelList(listPath); }

std::wstring CToolConfig::PathInCurrentDirectory() {
  const std::wstring folder = platform::CurrentDirectory();
  // An empty current directory gives the bare file name, which then resolves against wherever the
  // process runs.
  return folder.empty() ? std::wstring(kFileName) : platform::JoinPath(folder, kFileName);
}
