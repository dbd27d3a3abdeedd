// The logo composer's Convert, offscreen, as the user waits for it: from the
// click on Convert to the viewer on screen with the new logo file selected.
// In between the composition is reduced to one bit, saved, converted by the
// real Pictra as a process and loaded back by the model library. Prints the
// median against the target; it never fails the build.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/BenchSupport.h"
#include "common/ModelLibrary.h"
#include "main_tool/logo/LogoDlg.h"
#include "main_tool/logo/PictraViewDlg.h"
#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/ScreenContext.h"
#include "platform/FileSystem.h"

namespace {

constexpr int kRuns = 15;

// The data and picture folders, the settings naming the converter, and a
// runtime folder of its own for the conversion lock.
std::string MakeFolder() {
  const std::string folder = MakeInstalledFolder();
  for (const char* sub : {"/Data", "/Bmp", "/run"}) std::filesystem::create_directory(folder + sub);
  std::filesystem::permissions(folder + "/run", std::filesystem::perms::owner_all);
  std::ofstream(folder + "/Tillora.ini") << "[EXEC PATH]\nPictra=" ECR_BIN_DIR "/Pictra\n";
  setenv("XDG_RUNTIME_DIR", (folder + "/run").c_str(), 1);
  QImage picture(288, 216, QImage::Format_RGB32);
  picture.fill(Qt::white);
  for (int y = 150; y < 200; ++y)
    for (int x = 20; x < 268; ++x) picture.setPixel(x, y, qRgb(x % 256, y, 128));
  picture.save(QString::fromStdString(folder + "/Bmp/shop.bmp"));
  return folder;
}

CScreenContext ContextFor(const std::string& folder, CModelLibrary& library) {
  CScreenContext context;
  context.pLibrary = &library;
  context.strDataPath = platform::FromNativePath(folder + "/Data");
  context.strBmpPath = platform::FromNativePath(folder + "/Bmp");
  context.strIniPath = platform::FromNativePath(folder + "/Tillora.ini");
  return context;
}

// One Convert: the milliseconds until the viewer shows the new file, or -1.
double OneConvert(CLogoDlg& composer) {
  double elapsed = -1;
  const int64_t start = NowNs();
  QTimer poll;
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* viewer = qobject_cast<CPictraViewDlg*>(QApplication::activeModalWidget());
    if (!viewer || !viewer->isVisible()) return;
    const QListWidgetItem* selected = ControlOf<QListWidget>(viewer, CPictraViewDlg::kFiles)->currentItem();
    if (selected && selected->text() == QStringLiteral("SHOP_E7H.ECR")) elapsed = static_cast<double>(NowNs() - start) / 1e6;
    poll.stop();
    viewer->accept();
  });
  poll.start();
  QTest::mouseClick(ControlOf<QPushButton>(&composer, CLogoDlg::kConvert), Qt::LeftButton);
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string folder = MakeFolder();  // also the runtime folder, before Qt asks for it
  QApplication application(argc, argv);
  CModelLibrary library;
  if (!library.Load(platform::FromNativePath(folder + "/Arvodll.so"), kAllExportsRequired)) {
    std::printf("Composer benchmark: the model library does not load\n");
    return 0;
  }
  library.SetEcrFolder(platform::FromNativePath(folder + "/Data").c_str());
  CLogoDlg composer(ContextFor(folder, library), CLogoDlg::kWindowNumber);
  composer.show();
  if (!QTest::qWaitForWindowExposed(&composer)) return 0;
  ControlOf<QListWidget>(&composer, CLogoDlg::kPictures)->setCurrentRow(0);
  QTest::keyClicks(FindControl(&composer, CLogoDlg::kTexts[0].id), "FRESH BREAD");

  OneConvert(composer);  // warm the page cache and the image plug-ins
  std::vector<double> samples;
  int failures = 0;
  for (int run = 0; run < kRuns; ++run) {
    const double ms = OneConvert(composer);
    if (ms < 0) ++failures; else samples.push_back(ms);
  }
  Report("Composer Convert to the viewer shown", Summarise(samples), kRuns, "< 300 ms");
  if (failures) std::printf("  %d of %d runs did not reach the viewer\n", failures, kRuns);
  std::filesystem::remove_all(folder);
  return 0;
}
