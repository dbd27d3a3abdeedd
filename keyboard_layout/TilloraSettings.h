// Where the main tool keeps its data, read the way the main tool reads it:
// Tillora.ini in the current folder (data folder, model, caption folder,
// language, model list) and the model list that names each model's library.
// The legend printer keeps its own setting, the key pitch, in a section of
// its own in the same file.
#pragma once

#include <map>
#include <string>

struct TilloraSettings {
  static constexpr const wchar_t* FILE_NAME = L"Tillora.ini";
  static constexpr double DEFAULT_KEY_PITCH_MM = 19.0;
  static constexpr double MIN_KEY_PITCH_MM = 10.0;
  static constexpr double MAX_KEY_PITCH_MM = 40.0;

  std::wstring strIniPath;
  bool bIniFound = false;  // false: every value is a default
  std::wstring strDataPath;
  std::wstring strModel;
  std::wstring strLanguage;
  std::wstring strCapPath;
  std::wstring strListPath;
  std::map<std::wstring, std::wstring> mapModels;  // model name -> library path
  double dKeyPitchMm = DEFAULT_KEY_PITCH_MM;

  // The library path of the configured model; empty when the list lacks it.
  std::wstring LibraryPath() const;
};

// Reads Tillora.ini of the current folder (defaults for whatever is missing)
// and the model list it names. Relative paths stay relative to the current
// folder, as the main tool uses them.
TilloraSettings ReadTilloraSettings();
// A key pitch inside the range the legends can be printed at.
bool IsValidKeyPitch(double pitchMm);
// Stores the key pitch, keeping every other line of the file; false when the
// file cannot be written.
bool SaveKeyPitch(const std::wstring& iniPath, double pitchMm);
