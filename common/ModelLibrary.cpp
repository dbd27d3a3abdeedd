/*
 * Loads a model library through the platform dynamic loader and binds its eight entry points by
 * name into CModelLibrary's public function pointers. UseDefaults fills every pointer with a local
 * stub at construction and again on each Unload, so a caller can call any pointer at any time.
 * BindExports overwrites the pointers the module exports and returns the missing ones as a bit
 * mask. Load compares that mask with the caller's required bits and unloads on any overlap. The
 * file also derives a model's base name from a library path.
 */
#include "common/ModelLibrary.h"

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

// With no library, SetGClassAddr returns its first argument unchanged and does nothing else.
void* DefaultSetGClassAddr(void* config, CCaptionManagerBase**) { return config; }
void* DefaultCreateExDialog(int) { return nullptr; }
void DefaultDeleteExDialog(void*) {}
int DefaultSetEcrFolder(const wchar_t*) { return 0; }
CEcrData* DefaultGetEcrDataFromWndNo(int) { return nullptr; }
int DefaultGetEcrDataCount() { return 0; }
CEcrData* DefaultGetEcrDataFromIndex(int) { return nullptr; }
int DefaultGetEcrIndexFromData(CEcrData*) { return -1; }

// Binds one export, or its default when the module lacks it; the export's
// bit comes back when it was missing.
template <typename Fn>
unsigned BindOrDefault(const platform::CDynamicLibrary& module, const char* name, Fn& target, Fn fallback,
                       unsigned bit) {
  // A null symbol falls back to the stub, so the pointer is never left null.
  target = reinterpret_cast<Fn>(module.Symbol(name));
  if (target) return 0;
  target = fallback;
  return bit;
}

void RemoveAll(std::wstring& text, const std::wstring& part) {
  // Each match is erased and the search resumes at the same index, where the following text now
  // starts. For example, "A.DLL.DLL" becomes "A".
  for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at)) text.erase(at, part.size());
}

}  // namespace

CModelLibrary::CModelLibrary() { UseDefaults(); }

CModelLibrary::~CModelLibrary() { Unload(); }

void CModelLibrary::UseDefaults() {
  SetGClassAddr = &DefaultSetGClassAddr;
  CreateExDialog = &DefaultCreateExDialog;
  DeleteExDialog = &DefaultDeleteExDialog;
  SetEcrFolder = &DefaultSetEcrFolder;
  GetEcrDataFromWndNo = &DefaultGetEcrDataFromWndNo;
  GetEcrDataCount = &DefaultGetEcrDataCount;
  GetEcrDataFromIndex = &DefaultGetEcrDataFromIndex;
  GetEcrIndexFromData = &DefaultGetEcrIndexFromData;
}

unsigned CModelLibrary::BindExports() {
  const platform::CDynamicLibrary& m = m_module;
  // Each BindOrDefault yields 0 or its own bit, so OR-ing them gives the mask of every missing
  // export. All eight are tried, even after a miss.
  return BindOrDefault(m, "SetGClassAddr", SetGClassAddr, &DefaultSetGClassAddr, EXPORT_SET_G_CLASS_ADDR) |
         BindOrDefault(m, "CreateExDialog", CreateExDialog, &DefaultCreateExDialog, EXPORT_CREATE_EX_DIALOG) |
         BindOrDefault(m, "DeleteExDialog", DeleteExDialog, &DefaultDeleteExDialog, EXPORT_DELETE_EX_DIALOG) |
         BindOrDefault(m, "SetEcrFolder", SetEcrFolder, &DefaultSetEcrFolder, EXPORT_SET_ECR_FOLDER) |
         BindOrDefault(m, "GetEcrDataFromWndNo", GetEcrDataFromWndNo, &DefaultGetEcrDataFromWndNo,
                       EXPORT_GET_ECR_DATA_FROM_WND_NO) |
         BindOrDefault(m, "GetEcrDataCount", GetEcrDataCount, &DefaultGetEcrDataCount, EXPORT_GET_ECR_DATA_COUNT) |
         BindOrDefault(m, "GetEcrDataFromIndex", GetEcrDataFromIndex, &DefaultGetEcrDataFromIndex,
                       EXPORT_GET_ECR_DATA_FROM_INDEX) |
         BindOrDefault(m, "GetEcrIndexFromData", GetEcrIndexFromData, &DefaultGetEcrIndexFromData,
                       EXPORT_GET_ECR_INDEX_FROM_DATA);
}

bool CModelLibrary::Load(const std::wstring& path, unsigned required, std::string* error) {
  // A repeat of the loaded path is refused before Unload, so the current library and its bindings
  // stay untouched.
  if (path.empty() || path == m_strLoadedPath) return false;
  Unload();
  if (!m_module.Open(path)) {
    if (error) *error = "cannot load the model library " + platform::WideToUtf8(path) + ": " + m_module.LastError();
    return false;
  }
  // A missing export outside `required` keeps its stub and does not fail the load. With
  // kNoExportRequired, any module that opens is accepted.
  if (BindExports() & required) {
    if (error) *error = platform::WideToUtf8(path) + " is not a model library: some of its functions are missing";
    // Unload frees the module and restores every default, so a rejected library leaves no pointer
    // into it.
    Unload();
    return false;
  }
  // The path is recorded only on success, and IsLoaded depends on it being non-empty.
  m_strLoadedPath = path;
  return true;
}

void CModelLibrary::Unload() {
  // Entry points first: nothing may call into a library being freed.
  UseDefaults();
  m_module.Close();
  m_strLoadedPath.clear();
}

std::wstring CModelLibrary::ModelBaseName(const std::wstring& libraryPath) {
  const size_t slash = libraryPath.find_last_of(L"/\\");
  // Either slash ends the folder part. Upper-casing first makes the extension removal
  // case-insensitive: "lib/arvodll.so" gives "ARVODLL".
  std::wstring name = platform::ToUpper(slash == std::wstring::npos ? libraryPath : libraryPath.substr(slash + 1));
  RemoveAll(name, L".DLL");
  // The extension text is removed wherever it occurs in the name, not only at its end.
  RemoveAll(name, L".SO");
  return name;
}

std::wstring CModelLibrary::DefaultPath() { return platform::ExecutableFolder() + L"Arvodll.so"; }
