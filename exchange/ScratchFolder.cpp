/*
 * Creates a randomly named folder under the temporary directory in the constructor and deletes it
 * with its contents in the destructor. An empty path marks failure, and the other methods then
 * give empty results.
 */
#include "exchange/ScratchFolder.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "platform/TextCodec.h"

namespace exchange {

namespace {
namespace fs = std::filesystem;
constexpr int kNameTries = 100;
}  // namespace

CScratchFolder::CScratchFolder(const std::string& prefix) {
  std::error_code code;
  const fs::path base = fs::temp_directory_path(code);
  // Without a temporary directory the object stays unmade.
  if (code) return;
  std::random_device random;
  // create_directory gives false when the name already exists, so a clash just tries another
  // random number. After 100 failures the object stays unmade.
  for (int i = 0; i < kNameTries; ++i) {
    const fs::path folder = base / (prefix + "-" + std::to_string(random()));
    if (fs::create_directory(folder, code) && !code) {
      // Restricted to the owner; a failure here is not checked.
      fs::permissions(folder, fs::perms::owner_all, code);
      // The trailing slash lets callers append file names directly.
      m_strPath = folder.string() + "/";
      return;
    }
  }
}

CScratchFolder::~CScratchFolder() {
  std::error_code ignored;
  if (Made()) fs::remove_all(m_strPath, ignored);
}

std::wstring CScratchFolder::WPath() const { return platform::Utf8ToWide(m_strPath); }

std::wstring CScratchFolder::Subfolder(const std::string& name) const {
  if (!Made()) return std::wstring();
  std::error_code code;
  const fs::path folder = fs::path(m_strPath) / name;
  // A folder that already exists counts as success, since create_directory sets no error for it.
  fs::create_directory(folder, code);
  return code ? std::wstring() : platform::Utf8ToWide(folder.string());
}

}  // namespace exchange
