/*
 * Builds the command line for the logo converter and reads back its answer, using three
 * independent functions that share no state. LogoOutputName derives the output file name from the
 * picture name and logo code. PictraArguments turns the folder, the two names and the five
 * parameters into argument strings. PictraResultFromRun scans the converter's captured output for
 * result lines and falls back to its exit status.
 */
#include "main_tool/logo/PictraCommand.h"

#include <QString>
#include <sstream>

#include "logo_converter/PictraResult.h"
#include "platform/FileSystem.h"

std::wstring LogoOutputName(const std::wstring& pictureName, const std::wstring& logoCode) {
  QString name = QString::fromStdWString(pictureName).toUpper();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // The test dot > 0 keeps a leading-dot name whole, so ".bmp" gives ".BMP_E7H.ECR". Only the last
  // extension goes, so "my.shop.bmp" becomes "MY.SHOP".
  if (dot > 0) name.truncate(dot);
  return name.toStdWString() + L"_" + logoCode + L".ECR";
}

std::vector<std::string> PictraArguments(const std::wstring& pictureFolder, const std::wstring& outputName,
                                         const int (&params)[kPictraParamCount]) {
  std::string folder = platform::NativePath(pictureFolder.empty() ? L"." : pictureFolder);
  // The slash is added only when it is missing, so "/x/My Bmp" and "/x/My Bmp/" both give "/x/My
  // Bmp/".
  if (folder.back() != '/') folder += '/';
  std::vector<std::string> args = {folder, platform::NativePath(kPictraInputName), platform::NativePath(outputName)};
  for (int param : params) args.push_back(std::to_string(param));
  return args;
}

namespace {

// The code of a "result 0x%08x" line; false for any other line.
bool ParseResultLine(const std::string& line, uint32_t& result) {
  static const std::string kPrefix = "result 0x";
  if (line.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  const std::string digits = line.substr(kPrefix.size());
  // Allowing at most eight hex digits keeps stoul within uint32_t. "result 0x123456789" and
  // "result 0xzz" are therefore not result lines.
  if (digits.empty() || digits.size() > 8 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return false;
  result = static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
  return true;
}

}  // namespace

uint32_t PictraResultFromRun(const std::string& output, int exitStatus) {
  std::istringstream lines(output);
  std::string line;
  uint32_t result = 0;
  bool found = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The parse is on the left of ||, so every line is still parsed after a match, and a later
    // result line overwrites an earlier one.
    found = ParseResultLine(line, result) || found;
  }
  // For example, "result 0x03010000\nresult 0x02010000\n" gives 0x02010000, while empty output
  // defers to PictraResultFromExitStatus.
  return found ? result : PictraResultFromExitStatus(exitStatus);
}
