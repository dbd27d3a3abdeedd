// The logo screens' own messages.
#pragma once

#include "main_tool/widgets/UmEvents.h"

// Posted by the conversion dialog to itself: the converter has ended (or
// never started); the conversion holds the result.
class CLogoConvertDoneEvent : public CUmEventOf<1033> {};
