// The model library as a command-line program uses it: loaded by path, its
// exports bound, and given a caption manager of the program's own. The
// program's value routines use the same manager, so texts convert the same
// way on both sides.
#pragma once

#include <string>

#include "common/CaptionMgr.h"
#include "common/ModelLibrary.h"
#include "model_library/contract/EcrData.h"

class CLibrarySession {
 public:
  CLibrarySession() = default;
  ~CLibrarySession();
  CLibrarySession(const CLibrarySession&) = delete;
  CLibrarySession& operator=(const CLibrarySession&) = delete;

  // Loads the library, which must have the `required` exports, and hands it
  // the caption manager; false with a message.
  bool Open(const std::wstring& path, unsigned required, std::string& error);
  // The register's character table NAME_ECR.CNV from the folder; without it
  // texts go through the code page.
  bool LoadCharTable(const std::wstring& folder, const std::wstring& model);
  // Captions NAME_L.Cap from the folder; false when there is no such file.
  bool OpenCaptions(const std::wstring& folder, const std::wstring& model, const std::wstring& language);

  int SetEcrFolder(const std::wstring& folder) { return m_library.SetEcrFolder(folder.c_str()); }
  CEcrData* DataFromWndNo(int wndNo) { return m_library.GetEcrDataFromWndNo(wndNo); }
  CEcrData* DataFromIndex(int index) { return m_library.GetEcrDataFromIndex(index); }
  int DataCount() { return m_library.GetEcrDataCount(); }
  int IndexFromData(CEcrData* data) { return m_library.GetEcrIndexFromData(data); }

 private:
  CModelLibrary m_library;
  CCaptionMgr m_captions;
  CCaptionManagerBase* m_pCaptionCell = nullptr;
};

// The path of an object's register file in its folder, for messages.
std::wstring RegisterFilePath(const CEcrData& data);
