/*
 * Reads the converter and animation paths from the settings file, with relative defaults when
 * entries are missing.
 */
#include "main_tool/logo/LogoSettings.h"

#include "common/Profile.h"
#include "main_tool/widgets/ScreenContext.h"

LogoPrograms LogoProgramsOf(const CScreenContext& context) {
  LogoPrograms programs;
  programs.strConverter = ReadProfileString(context.strIniPath, L"EXEC PATH", L"Pictra", L"./Pictra");
  programs.strAnimation = ReadProfileString(context.strIniPath, L"EXEC PATH", L"LogoAnim", L"./findds.avi");
  return programs;
}
