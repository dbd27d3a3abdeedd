// The keyboard layout program Keyvane, started from the keyboard window: at
// most one runs, it finds its data by itself from the caption folder and the
// language it is given, and the window does not wait for it.
#pragma once

#include <QString>

enum class KeyLayoutStart { Started, AlreadyRunning, NotFound, ProcessListError };

// Keyvane beside the program in `programFolder`, else on the PATH, started
// with the two arguments unless a process of that name runs already.
KeyLayoutStart StartKeyLayoutProgram(const QString& programFolder, const QString& captionFolder,
                                     const QString& language);
