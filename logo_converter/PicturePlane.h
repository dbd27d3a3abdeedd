// Pictures into grey planes, through Qt's image readers (BMP, PNG, JPEG, GIF
// and whatever else the installed image plug-ins read).
#pragma once

#include <string>

#include "logo_converter/LogoDots.h"

// Reads the picture at `path`: in its own size when fitWidth is 0, else scaled
// to fit fitWidth x fitHeight keeping its proportions and centred on white.
// Transparent parts count as white; a photo's stored orientation is applied.
// False with the reason in `error`.
bool ReadGreyPlane(const std::wstring& path, int fitWidth, int fitHeight, GreyPlane_s& plane, std::string& error);
