/*
 * Sends each message box, folder chooser and file chooser through a process-wide hook when one is
 * set, and builds the Qt dialog only when the hook is empty. The helpers turn MsgButtons and
 * MsgIcon into Qt values going in, and turn the pressed Qt button back into a MsgAnswer coming
 * out. The setters and callers share the same function-local statics, so a hook set before a call
 * answers it.
 */
#include "main_tool/widgets/MessageBox.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

// Function-local static, so it is built on first use even when another file's static initialiser
// sets or calls the hook.
MessageBoxHook& MessageHook() {
  static MessageBoxHook hook;
  return hook;
}

FolderChooserHook& FolderHook() {
  static FolderChooserHook hook;
  return hook;
}

FileChooserHook& FileHook() {
  static FileChooserHook hook;
  return hook;
}

// Ok, and any value outside the enum, falls through to a single Ok button.
QMessageBox::StandardButtons ToQtButtons(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::SaveDiscardCancel: return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    case MsgButtons::Ok: break;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon ToQtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::NoIcon: return QMessageBox::NoIcon;
    case MsgIcon::Information: break;
  }
  return QMessageBox::Information;
}

// Any button not listed, Cancel included, becomes No for a YesNo box and Cancel otherwise; for
// example, QMessageBox::Cancel from a YesNo box gives No.
MsgAnswer FromQtButton(int button, MsgButtons buttons) {
  switch (button) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Save: return MsgAnswer::Save;
    case QMessageBox::Discard: return MsgAnswer::Discard;
    default: return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
  }
}

}  // namespace

MsgAnswer EcrMessageBox(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon) {
  // The hook gets empty details; the real box's title is always the program name.
  if (MessageHook()) return MessageHook()({text, buttons, icon, QString()});
  QMessageBox box(ToQtIcon(icon), QStringLiteral("EcrTillora"), text, ToQtButtons(buttons), parent);
  return FromQtButton(box.exec(), buttons);
}

MsgAnswer EcrMessageBoxWithDetails(QWidget* parent, const QString& text, const QString& details, MsgIcon icon) {
  if (MessageHook()) return MessageHook()({text, MsgButtons::Ok, icon, details});
  QMessageBox box(ToQtIcon(icon), QStringLiteral("EcrTillora"), text, QMessageBox::Ok, parent);
  box.setDetailedText(details);
  return FromQtButton(box.exec(), MsgButtons::Ok);
}

QString ChooseFolder(QWidget* parent, const QString& title, const QString& startFolder) {
  // Hook and dialog results are trimmed alike: "/data/x//" becomes "/data/x", "/" stays because a
  // one-character path is never chopped, and an empty result stays empty.
  QString chosen = FolderHook() ? FolderHook()(title, startFolder)
                                : QFileDialog::getExistingDirectory(parent, title, startFolder);
  while (chosen.size() > 1 && chosen.endsWith(QLatin1Char('/'))) chosen.chop(1);
  return chosen;
}

QString ChooseFile(QWidget* parent, const FileDialogRequest& request) {
  if (FileHook()) return FileHook()(request);
  QFileDialog dialog(parent, QString(), QString(), request.filter);
  const bool saving = request.mode == FileDialogMode::Save;
  dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Set only when saving, so overwriting an existing file asks no question.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, saving);
  dialog.setDefaultSuffix(request.defaultSuffix);
  // A rejected dialog, or an accepted one with nothing selected, gives the empty string that means
  // cancelled.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

// Moving in an empty function makes the matching call fall back to the real dialog.
void SetMessageBoxHook(MessageBoxHook hook) { MessageHook() = std::move(hook); }
void SetFolderChooserHook(FolderChooserHook hook) { FolderHook() = std::move(hook); }
void SetFileChooserHook(FileChooserHook hook) { FileHook() = std::move(hook); }
