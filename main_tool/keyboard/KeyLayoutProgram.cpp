/*
 * Starts Keyvane detached unless a process with that name is already running, and reports the
 * outcome as a KeyLayoutStart value.
 */
#include "main_tool/keyboard/KeyLayoutProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/ProcessList.h"

namespace {

constexpr char kProgramName[] = "Keyvane";

// Prefers an executable file inside programFolder, then searches the PATH, and returns an empty
// string when neither has one.
QString FindProgram(const QString& programFolder) {
  const QFileInfo beside(QDir(programFolder).filePath(QString::fromLatin1(kProgramName)));
  if (beside.isFile() && beside.isExecutable()) return beside.absoluteFilePath();
  return QStandardPaths::findExecutable(QString::fromLatin1(kProgramName));
}

}  // namespace

KeyLayoutStart StartKeyLayoutProgram(const QString& programFolder, const QString& captionFolder,
                                     const QString& language) {
  switch (platform::FindProcessNamed(kProgramName)) {
    case platform::ProcessSearch::Found: return KeyLayoutStart::AlreadyRunning;
    // When the process list cannot be read, no start is attempted.
    case platform::ProcessSearch::Failed: return KeyLayoutStart::ProcessListError;
    case platform::ProcessSearch::NotFound: break;
  }
  const QString program = FindProgram(programFolder);
  // A program that cannot be found and one that fails to start both give NotFound.
  if (program.isEmpty() || !QProcess::startDetached(program, {captionFolder, language}))
    return KeyLayoutStart::NotFound;
  return KeyLayoutStart::Started;
}
