/*
 * Opens, in order, what a keyboard view needs: the data folder, the configured model's library,
 * the optional character table and captions, and that folder's keyboard object attached to the
 * layout. A step that fails stops Open with one message naming the missing piece and, for a
 * setting, where its value came from. The title is set only after every step passes, while a
 * missing caption file only leaves a warning.
 */
#include "keyboard_layout/KeyboardSession.h"

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

std::string Quoted(const std::wstring& text) { return "\"" + platform::WideToUtf8(text) + "\""; }

// Where a setting came from, for a message about it.
std::string SourceOf(const TilloraSettings& settings, const char* key) {
  const std::string ini = platform::WideToUtf8(settings.strIniPath);
  // Without the ini file the value is the default, so the message points at where the tool must be
  // started instead of at a key.
  if (!settings.bIniFound) return " (the default: there is no " + ini + "; start Keyvane in the main tool's folder)";
  return std::string(" (") + key + " in " + ini + ")";
}

}  // namespace

bool CKeyboardSession::Open(const TilloraSettings& settings, const std::wstring& captionFolder,
                            const std::wstring& language, std::string& error) {
  const platform::FileStatus folder = platform::GetFileStatus(settings.strDataPath);
  if (!folder.bExists || !folder.bDirectory) {
    error = "no data folder " + Quoted(settings.strDataPath) + SourceOf(settings, "DataPath");
    return false;
  }
  const std::wstring library = settings.LibraryPath();
  if (library.empty()) {
    error = "the model " + Quoted(settings.strModel) + " is not in the model list " +
            Quoted(settings.strListPath) + SourceOf(settings, "EcrName");
    return false;
  }
  if (!m_library.Open(library, kAllExportsRequired, error)) return false;
  // Captions and the character table are optional: without them names come
  // from the key function list and texts through the code page.
  const std::wstring model = CModelLibrary::ModelBaseName(library);
  m_library.LoadCharTable(captionFolder, model);
  if (!m_library.OpenCaptions(captionFolder, model, language))
    m_strWarning = "no caption file " + platform::WideToUtf8(platform::ToUpper(model + L"_" + language)) +
                   ".Cap in " + Quoted(captionFolder) + ": the functions are named as the register lists them";
  // The data folder is set before the keyboard object is taken and attached, because Attach loads
  // an object that is not loaded yet.
  m_library.SetEcrFolder(settings.strDataPath);

  CEcrData* keyboard = m_library.DataFromWndNo(CKeyboardLayout::KEYBOARD_WINDOW);
  const KeyboardAttach outcome = m_layout.Attach(keyboard);
  if (outcome != KEYBOARD_ATTACHED) {
    error = platform::WideToUtf8(CKeyboardLayout::AttachMessage(outcome)) + " in the model library " + Quoted(library);
    return false;
  }
  // Attach succeeds on the tables the library gives even when the load failed, so the load is
  // checked here; m_bExists tells a missing file from one that cannot be read.
  if (!keyboard->m_bLoaded) {
    error = "the service-mode file " + Quoted(keyboard->m_strFile) + " in the data folder " +
            Quoted(settings.strDataPath) + (keyboard->m_bExists ? " cannot be read" : " is missing");
    return false;
  }
  m_strTitle = settings.strModel + L" - " + settings.strDataPath;
  return true;
}
