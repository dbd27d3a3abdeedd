/*
 * Reads getcwd into a 4096-byte buffer and converts it with FromNativePath; when getcwd fails, the
 * result is an empty string.
 */
#include "platform/WorkingDirectory.h"

#include <unistd.h>

#include <vector>

#include "platform/FileSystem.h"

namespace platform {

std::wstring CurrentDirectory() {
  std::vector<char> buffer(4096);
  if (!getcwd(buffer.data(), buffer.size())) return std::wstring();
  return FromNativePath(buffer.data());
}

}  // namespace platform
