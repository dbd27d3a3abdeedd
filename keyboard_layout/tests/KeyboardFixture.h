// A register folder as the main tool leaves it, built in the test: the
// settings Tillora.ini and the model list Ecr.lst naming the model library of
// the build, a caption folder and a data folder. While the fixture lives the
// folder is the current directory, where Keyvane and the library look.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/CaptionMgr.h"
#include "platform/TextCodec.h"
#include "testing/TempFolder.h"

// The service-mode file as the register writes it: 8357 bytes, the key
// function code of key number k at 41 + k, the key numbers of the department
// and PLU preset slots at 169 and 369. Cell (row, column) is key number
// 16 row + 14 - column; the register's own key (number 14) is stored as 255.
constexpr size_t SERVICE_MODE_SIZE = 8357;
constexpr size_t OFS_KEY_CODES = 41;
constexpr size_t OFS_DEPT_SLOT_KEYS = 169;
constexpr size_t OFS_PLU_SLOT_KEYS = 369;
constexpr int KEY_ROWS = 8;
constexpr int KEY_COLUMNS = 15;

inline int KeyNumber(int row, int column) { return 16 * row + 14 - column; }

using KeyCodes = std::vector<std::vector<int>>;  // [row][column]

inline std::vector<uint8_t> ServiceModeImage(const KeyCodes& codes) {
  std::vector<uint8_t> image(SERVICE_MODE_SIZE, 0);
  for (int row = 0; row < KEY_ROWS; ++row)
    for (int column = 0; column < KEY_COLUMNS; ++column)
      image[OFS_KEY_CODES + KeyNumber(row, column)] = static_cast<uint8_t>(codes[row][column]);
  image[OFS_KEY_CODES + KeyNumber(0, 0)] = 255;
  return image;
}

// A keyboard of every kind of key: the register's own key (159), functions
// that can be moved from CLERK (19) on, a row of fixed keys (digits, CLEAR,
// CASH, cursor keys). No preset keys, so that a save gives out no slots.
inline KeyCodes SampleKeyboard() {
  KeyCodes codes(KEY_ROWS, std::vector<int>(KEY_COLUMNS));
  for (int row = 0; row < KEY_ROWS; ++row)
    for (int column = 0; column < KEY_COLUMNS; ++column) {
      const int code = 19 + (row * KEY_COLUMNS + column - 1) % 79;
      codes[row][column] = (code == 48 || code == 49) ? 44 : code;
    }
  codes[0][0] = 159;
  codes[1] = {7, 8, 9, 12, 13, 15, 16, 17, 18, 0, 10, 11, 44, 45, 46};
  return codes;
}

class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::string& folder) : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~ScopedCurrentFolder() { std::filesystem::current_path(m_previous); }
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  std::filesystem::path m_previous;
};

class RegisterFolder {
 public:
  static constexpr const char* MODEL = "ARVO-5X Ver1.00";
  static constexpr const char* CAPTION_MODEL = "ARVODLL";

  explicit RegisterFolder(const std::string& extraSettings = "") : m_current(m_root.Path()) {
    std::filesystem::create_directory(m_root.File("Data"));
    std::filesystem::create_directory(m_root.File("Cap"));
    m_root.Write("Ecr.lst", std::string("// models\n") + MODEL + "=" + ECR_BIN_DIR + "/Arvodll.so\n");
    m_root.Write("Tillora.ini", std::string("[DEFAULT]\nDataPath=./Data\nEcrName=") + MODEL +
                                    "\nLanguage=ENG\nCapPath=./Cap\n" + extraSettings);
  }

  const TempFolder& Root() const { return m_root; }
  std::string Path(const std::string& name) const { return m_root.File(name); }
  void WriteServiceMode(const std::vector<uint8_t>& image) const { m_root.Write("Data/S_MODE.ECR", image); }
  std::vector<uint8_t> ServiceMode() const {
    const std::string bytes = m_root.Read("Data/S_MODE.ECR");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }

  // Defines a caption of the table captions in the English caption file, as
  // the caption editor does.
  void DefineCaption(int32_t number, const std::wstring& text) const {
    CCaptionMgr captions;
    const std::wstring folder = platform::Utf8ToWide(Path("Cap"));
    captions.OpenCaptionFile(folder.c_str(), L"ARVODLL", L"ENG");
    S_ECR_CAP caption;
    caption.text = text;
    captions.SetCaption(WND_TABLE_CAPTIONS, number, &caption);
    captions.FlushCaptions();
  }

 private:
  TempFolder m_root;
  ScopedCurrentFolder m_current;
};
