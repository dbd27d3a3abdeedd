// The one loader of a model library: loaded by path, its eight exports bound
// by name. Every entry point always holds a callable function: a harmless
// default (no object, 0 or -1) while no library is loaded, or for an export
// the library lacks and the caller does not require.
#pragma once

#include <string>

#include "model_library/contract/VarkelExports.h"
#include "platform/DynamicLibrary.h"

// The exports a caller needs; a library without one of them is not loaded.
enum ModelLibraryExport : unsigned {
  EXPORT_SET_G_CLASS_ADDR = 1u << 0,
  EXPORT_CREATE_EX_DIALOG = 1u << 1,
  EXPORT_DELETE_EX_DIALOG = 1u << 2,
  EXPORT_SET_ECR_FOLDER = 1u << 3,
  EXPORT_GET_ECR_DATA_FROM_WND_NO = 1u << 4,
  EXPORT_GET_ECR_DATA_COUNT = 1u << 5,
  EXPORT_GET_ECR_DATA_FROM_INDEX = 1u << 6,
  EXPORT_GET_ECR_INDEX_FROM_DATA = 1u << 7,
};
// The main tool binds what a library has and defaults the rest.
constexpr unsigned kNoExportRequired = 0;
// Programs that work through the data objects need every export.
constexpr unsigned kAllExportsRequired = 0xFF;
// The report converter only reaches the report store.
constexpr unsigned kReportExportsRequired = EXPORT_SET_G_CLASS_ADDR | EXPORT_GET_ECR_DATA_FROM_WND_NO;

class CModelLibrary {
 public:
  CModelLibrary();
  ~CModelLibrary();
  CModelLibrary(const CModelLibrary&) = delete;
  CModelLibrary& operator=(const CModelLibrary&) = delete;

  // Loads and binds the library at `path`. False when the path is empty, is
  // already the loaded one (nothing changes then), cannot be loaded or lacks
  // one of the `required` exports (no library is loaded afterwards); the
  // reason goes to `error` when given.
  bool Load(const std::wstring& path, unsigned required, std::string* error = nullptr);
  // Frees the library, empties the loaded path and restores the defaults.
  void Unload();

  const std::wstring& LoadedPath() const { return m_strLoadedPath; }
  bool IsLoaded() const { return !m_strLoadedPath.empty(); }

  // The model's base name, which selects its caption and character files:
  // the file name upper-cased, without any ".DLL" or ".SO".
  static std::wstring ModelBaseName(const std::wstring& libraryPath);
  // The library that ships with the toolkit: Arvodll.so beside the executable.
  static std::wstring DefaultPath();

  PFN_SetGClassAddr SetGClassAddr;
  PFN_CreateExDialog CreateExDialog;
  PFN_DeleteExDialog DeleteExDialog;
  PFN_SetEcrFolder SetEcrFolder;
  PFN_GetEcrDataFromWndNo GetEcrDataFromWndNo;
  PFN_GetEcrDataCount GetEcrDataCount;
  PFN_GetEcrDataFromIndex GetEcrDataFromIndex;
  PFN_GetEcrIndexFromData GetEcrIndexFromData;

 private:
  // Binds every export of the module that is present; the bits of those
  // that are missing come back.
  unsigned BindExports();
  void UseDefaults();

  std::wstring m_strLoadedPath;
  platform::CDynamicLibrary m_module;
};
