/*
 * Returns a window's caption from the manager, or the fallback when the manager is null or lacks
 * that caption, either one passed through CaptionToDisplay.
 */
#include "main_tool/front_ends/CaptionText.h"

#include "main_tool/editing/CaptionFont.h"
#include "model_library/contract/CaptionManagerBase.h"

QString CaptionOr(CCaptionManagerBase* captions, int32_t window, int32_t caption, const wchar_t* fallback) {
  const S_ECR_CAP* found = captions ? captions->GetCaption(window, caption) : nullptr;
  return CaptionToDisplay(found ? found->text : std::wstring(fallback));
}
