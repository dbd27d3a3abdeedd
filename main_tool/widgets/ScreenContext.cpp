/*
 * Implements the context's helpers, each of which copes with a missing shell, library or caption
 * manager. They drop the request or return null or the fallback.
 */
#include "main_tool/widgets/ScreenContext.h"

#include <QCoreApplication>
#include <QEvent>

#include "common/ModelLibrary.h"
#include "main_tool/widgets/CaptionFont.h"

void CScreenContext::Post(QEvent* event) const {
  // postEvent takes ownership; without a shell the event is deleted here, so it never leaks.
  if (pShell) QCoreApplication::postEvent(pShell, event);
  else delete event;
}

CEcrData* CScreenContext::DataObject(int32_t windowNumber) const {
  // Window number 0 counts as none and never reaches the library.
  return pLibrary && windowNumber ? pLibrary->GetEcrDataFromWndNo(windowNumber) : nullptr;
}

bool CScreenContext::LibraryLoaded() const { return pLibrary && pLibrary->IsLoaded(); }

const S_ECR_CAP* CScreenContext::Caption(int32_t window, int32_t caption) const {
  return pCaptions ? pCaptions->GetCaption(window, caption) : nullptr;
}

QString CScreenContext::CaptionText(int32_t window, int32_t caption, const wchar_t* fallback) const {
  return CaptionTextOf(pCaptions, window, caption, fallback);
}

QString CaptionTextOf(CCaptionManagerBase* captions, int32_t window, int32_t caption, const wchar_t* fallback) {
  const S_ECR_CAP* found = captions ? captions->GetCaption(window, caption) : nullptr;
  // A null fallback gives empty text; both the caption and the fallback pass through
  // CaptionToDisplay.
  return CaptionToDisplay(found ? found->text : std::wstring(fallback ? fallback : L""));
}
