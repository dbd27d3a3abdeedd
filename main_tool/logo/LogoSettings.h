// The settings of the logo screens that the screen context does not carry:
// the converter program and the animation played while it runs, read from
// the program's settings file.
#pragma once

#include <string>

struct CScreenContext;

struct LogoPrograms {
  std::wstring strConverter;  // [EXEC PATH] Pictra
  std::wstring strAnimation;  // [EXEC PATH] LogoAnim
};

LogoPrograms LogoProgramsOf(const CScreenContext& context);
