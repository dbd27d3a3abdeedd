// ecrtool's commands over the history of a data folder: history, restore, diff.
#pragma once

#include <string>

#include "EcrTool.h"
#include "history/History.h"

// When the command is one of these, runs it and gives its exit status in
// `status`; false leaves the command to the others.
bool RunHistoryCommand(const ToolOptions& options, int& status);

// A keep by `action` with the retention of Tillora.ini in the current folder.
history::KeepRequest KeepRequestFor(const std::wstring& action, const std::wstring& port = std::wstring());

// Keeps the file's previous version; false after printing why.
bool KeepBeforeReplacing(const std::wstring& path, const std::wstring& action,
                         const std::wstring& port = std::wstring());

// The help section of these commands.
const char* HistoryUsageText();
