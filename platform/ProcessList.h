// The processes running on this machine, looked up by name: the name the
// kernel keeps for each process (/proc/<pid>/comm), which is the file name
// the process was started from, cut to 15 characters.
#pragma once

#include <string>

namespace platform {

enum class ProcessSearch { Found, NotFound, Failed };

// Whether a live process (not one that has ended and waits to be collected)
// has exactly this name; Failed when the process list cannot be read.
ProcessSearch FindProcessNamed(const std::string& name);

}  // namespace platform
