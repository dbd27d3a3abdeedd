// The keyboard of the register as the main tool would show it, reached from
// outside the main tool: the model library of the configured model, the
// captions of the chosen language, the data folder and the keyboard view of
// the service-mode file in it.
#pragma once

#include <string>

#include "common/LibrarySession.h"
#include "keyboard_layout/KeyboardLayout.h"
#include "keyboard_layout/TilloraSettings.h"

class CKeyboardSession {
 public:
  // Opens what the settings name, with the captions of `language` from
  // `captionFolder`. False with a message saying what is missing.
  bool Open(const TilloraSettings& settings, const std::wstring& captionFolder, const std::wstring& language,
            std::string& error);

  CKeyboardLayout& Layout() { return m_layout; }
  const CKeyboardLayout& Layout() const { return m_layout; }
  // The model and the data folder, as the keyboard window's title shows them.
  const std::wstring& Title() const { return m_strTitle; }
  // What Open did without (no caption file for the language); empty when nothing.
  const std::string& Warning() const { return m_strWarning; }

 private:
  CLibrarySession m_library;
  CKeyboardLayout m_layout;
  std::wstring m_strTitle;
  std::string m_strWarning;
};
