// Before a screen replaces a file of the data folder, the file's current bytes
// go into the folder's history (retention from the context's Tillora.ini).
// When that fails the screen must leave the file as it is.
#pragma once

#include <string>

#include "model_library/contract/EcrData.h"
#include "main_tool/widgets/ScreenContext.h"

class QWidget;

// "" when the file was kept (or there was nothing to keep); else what went
// wrong, for a caller that tells the user its own way (a worker thread's log).
// `iniPath` is Tillora.ini, whose [History] gives the retention.
std::string KeepVersionOf(const std::wstring& iniPath, const std::wstring& path, const std::wstring& action,
                          const std::wstring& port = std::wstring());

// Keeps the file; when it cannot, shows why and answers false.
bool KeepBeforeReplacing(QWidget* parent, const CScreenContext& context, const std::wstring& path,
                         const std::wstring& action);
// The same for the register file a data object's Save is about to replace.
bool KeepBeforeSaving(QWidget* parent, const CScreenContext& context, const CEcrData& data);
