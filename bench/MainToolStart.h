// The main tool started at its function menu, as a user sees it after
// picking a model: where the screen benchmarks start their clocks.
#pragma once

#include <QTest>
#include <cstdint>

#include "main_tool/shell/EcrTilloraApp.h"

constexpr int32_t kFunctionMenu = 16;

inline bool StartAtFunctionMenu(CEcrTilloraApp& app) {
  app.Start();
  app.ShowWindow(kFunctionMenu);
  return QTest::qWaitForWindowExposed(app.CurrentWindow(), 5000);
}

// Back to the menu, with the screen that was shown deleted, so that the next
// run of a benchmark opens it afresh.
inline void BackToFunctionMenu(CEcrTilloraApp& app) {
  app.ShowWindow(kFunctionMenu);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
