/*
 * Keeps trying to make and enter a working folder. After each failure the reason is shown with Ok
 * and Cancel. Ok opens a folder chooser that starts at the home folder, and the folder chosen
 * becomes the request's chosen folder for the next try. Cancel at either step ends the loop with
 * false.
 */
#include "main_tool/shell/StartFolder.h"

#include <QDir>
#include <QString>

#include "main_tool/widgets/MessageBox.h"

namespace {

// Another folder from the user after `error`; empty when they cancel.
QString AskForAnotherFolder(const std::string& error, const QString& startFolder) {
  const QString text = QStringLiteral("The working folder cannot be made: %1.\nChoose another folder.")
                           .arg(QString::fromStdString(error));
  if (EcrMessageBox(nullptr, text, MsgButtons::OkCancel, MsgIcon::Warning) != MsgAnswer::Ok) return QString();
  return ChooseFolder(nullptr, QStringLiteral("Working folder"), startFolder);
}

bool MakeAndEnter(const WorkingFolderRequest& request, std::string& error) {
  std::wstring folder;
  if (!ChooseWorkingFolder(request, folder, error)) return false;
  const QString path = QString::fromStdWString(folder);
  // A folder that was made but cannot be entered is a failure too, with its own reason.
  if (QDir::setCurrent(path)) return true;
  error = "cannot enter the folder " + path.toStdString();
  return false;
}

}  // namespace

bool EnterWorkingFolder(WorkingFolderRequest request) {
  std::string error;
  while (!MakeAndEnter(request, error)) {
    const QString chosen = AskForAnotherFolder(error, QString::fromStdWString(request.strHomeFolder));
    if (chosen.isEmpty()) return false;
    // The request is a by-value copy, so the caller's request is left as it was.
    request.strChosenFolder = chosen.toStdWString();
  }
  return true;
}
