// One application for the whole test program, left to the end of the
// process: Qt's own globals are gone by the time static objects would die.
#pragma once

#include <QApplication>

inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "keyvane_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
}
