// Caption texts of the exchange dialogs, looked up in the caption manager the
// dialog was given, with the built-in text when there is none.
#pragma once

#include <QString>
#include <cstdint>

class CCaptionManagerBase;

QString CaptionOr(CCaptionManagerBase* captions, int32_t window, int32_t caption, const wchar_t* fallback);
