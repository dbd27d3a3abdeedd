// The logo screens' own messages.
#pragma once

#include <string>

#include "main_tool/widgets/UmEvents.h"

// Posted by the conversion dialog to itself: the converter has ended (or
// never started); the conversion holds the result.
class CLogoConvertDoneEvent : public CUmEventOf<1033> {};

// Posted to the shell by the composer: the user chose another picture
// folder, which the settings keep as BmpPath.
class CSetPictureFolderEvent : public CUmEventOf<1035> {
 public:
  explicit CSetPictureFolderEvent(std::wstring folder) : m_strFolder(std::move(folder)) {}
  const std::wstring& Folder() const { return m_strFolder; }

 private:
  std::wstring m_strFolder;
};
