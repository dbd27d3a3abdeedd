// The process's current directory, where relative paths resolve.
#pragma once

#include <string>

namespace platform {

// The current directory's full path; empty when it cannot be read (removed
// since, or too deep).
std::wstring CurrentDirectory();

}  // namespace platform
