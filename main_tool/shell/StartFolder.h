// The working folder at program start, chosen with the user's help when the
// one the request names cannot be made.
#pragma once

#include "common/WorkingFolder.h"

// Makes the request's working folder the current directory. While the folder
// cannot be made, tells the user why and lets them choose another one. False
// when the user cancels.
bool EnterWorkingFolder(WorkingFolderRequest request);
