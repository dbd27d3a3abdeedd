/*
 * Puts a file's current bytes into the history before the file is replaced, reading the retention
 * from the ini file on each call. KeepVersionOf reports a failure as text, KeepBeforeReplacing
 * turns that text into a warning box, and KeepBeforeSaving takes the path from a data object.
 */
#include "main_tool/widgets/KeptVersions.h"

#include <QString>

#include "history/History.h"
#include "main_tool/widgets/MessageBox.h"
#include "platform/FileSystem.h"

std::string KeepVersionOf(const std::wstring& iniPath, const std::wstring& path, const std::wstring& action,
                          const std::wstring& port) {
  history::KeepRequest request;
  request.strAction = action;
  request.strPort = port;
  request.retention = history::ReadRetention(iniPath);
  std::string error;
  // Success is reported as an empty string, whatever error holds.
  if (history::KeepVersion(path, request, error)) return std::string();
  return error;
}

bool KeepBeforeReplacing(QWidget* parent, const CScreenContext& context, const std::wstring& path,
                         const std::wstring& action) {
  const std::string error = KeepVersionOf(context.strIniPath, path, action);
  if (error.empty()) return true;
  // The message is the history's error text followed by a note that the file is unchanged;
  // returning false tells the caller not to replace it.
  EcrMessageBox(parent, QString::fromStdString(error + ".\nThe file was left as it was."), MsgButtons::Ok,
                MsgIcon::Warning);
  return false;
}

bool KeepBeforeSaving(QWidget* parent, const CScreenContext& context, const CEcrData& data) {
  if (data.m_strFolder.empty()) return true;  // a Save without a folder writes nothing
  // The path joins the data object's folder and file name, and the recorded action is "update".
  return KeepBeforeReplacing(parent, context, platform::JoinPath(data.m_strFolder, data.m_strFile), L"update");
}
