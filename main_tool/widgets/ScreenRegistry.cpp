/*
 * Looks up the registered screen factories, dialog openers and caption editor, returning null or
 * false when nothing is registered.
 */
#include "main_tool/widgets/ScreenRegistry.h"

CEcrDialog* CScreenRegistry::CreateScreen(const CScreenContext& context, int32_t windowNumber) const {
  auto found = m_mapScreens.find(windowNumber);
  // An unknown number gives null without calling any factory.
  return found == m_mapScreens.end() ? nullptr : found->second(context, windowNumber);
}

bool CScreenRegistry::OpenDialog(FunctionDialog dialog, CEcrDialog& owner) const {
  auto found = m_mapDialogs.find(dialog);
  if (found == m_mapDialogs.end()) return false;
  found->second(owner);
  return true;
}

bool CScreenRegistry::EditCaption(CEcrDialog& owner, int32_t window, int32_t caption) const {
  // An empty editor function counts as none.
  if (!m_captionEditor) return false;
  m_captionEditor(owner, window, caption);
  return true;
}
