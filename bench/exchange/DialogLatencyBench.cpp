// The transfer dialog stays responsive while it sends PLU.ECR to the register
// simulator paced at 115,200 baud: how late a 5 ms timer of the dialog's
// event loop fires (each tick also repaints the dialog), over the whole
// transfer. Offscreen, with the real transfer program.
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "bench/BenchSupport.h"
#include "main_tool/front_ends/SendrixDlg.h"
#include "main_tool/shell/EcrTilloraApp.h"
#include "testing/TempFolder.h"
#include "testing/TransferHarness.h"

namespace {

constexpr int kTickMs = 5;
constexpr int kRunLimitMs = 120000;

// The installed folder with the demo shop in ./Data, its own transfer
// program, and the simulator named as an extra port.
std::string MakeFolder(const std::string& device) {
  const std::string folder = MakeDemoShopFolder("[DEFAULT]\nDataPath=./Data\n[EXEC PATH]\nSendrix=./Sendrix\n"
                                                "[COM SETTING]\nBaudRate=115200\nExtraPorts=" + device + "\n");
  std::filesystem::copy_file(ECR_BIN_DIR "/Sendrix", folder + "/Sendrix");
  return folder;
}

QCheckBox* PluBox(const CSendrixDlg& dialog) {
  for (int k = 0; k < 12; ++k) {
    auto* box = qobject_cast<QCheckBox*>(FindControl(&dialog, CSendrixDlg::IDC_FIRST_TABLE_BOX + k));
    if (box && box->text() == QLatin1String("PLU")) return box;
  }
  return nullptr;
}

double Percentile(std::vector<double> samples, double share) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[static_cast<size_t>(share * static_cast<double>(samples.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TempFolder registerMemory, runtime;
  ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);  // a run elsewhere does not refuse this one
  CSimulator simulator(registerMemory.Path(), {"--baud", "115200"});
  const std::string folder = MakeFolder(simulator.Device());
  if (chdir(folder.c_str()) != 0) return 1;

  auto app = std::make_unique<CEcrTilloraApp>();
  app->Start();
  CSendrixDlg dialog(app->ScreenContext(), exchange::DIRECTION_SEND, nullptr);
  dialog.show();
  auto* ports = ControlOf<QComboBox>(&dialog, CSendrixDlg::kPortList);
  ports->setCurrentIndex(ports->count() - 1);
  QCheckBox* plu = PluBox(dialog);
  if (!plu) return 1;
  plu->setChecked(true);

  std::vector<double> lateness;
  int64_t expected = 0;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  tick.setInterval(kTickMs);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const int64_t now = NowNs();
    if (expected) lateness.push_back(static_cast<double>(std::max<int64_t>(0, now - expected)) / 1e6);
    expected = now + kTickMs * 1000000LL;
    dialog.repaint();
  });

  const int64_t start = NowNs();
  QTest::mouseClick(ControlOf<QPushButton>(&dialog, CSendrixDlg::kStart), Qt::LeftButton);
  tick.start();
  while (!dialog.Idle() && NowNs() - start < kRunLimitMs * 1000000LL)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  tick.stop();
  const double seconds = static_cast<double>(NowNs() - start) / 1e9;
  std::ifstream data("Data/PLU.ECR", std::ios::binary);
  const bool sent = registerMemory.Read("PLU.ECR") ==
                    std::string(std::istreambuf_iterator<char>(data), std::istreambuf_iterator<char>());

  std::printf("transfer dialog sending PLU.ECR at 115200 baud: %.1f s, %s\n", seconds,
              sent ? "register holds the same bytes" : "FAILED: register file differs");
  Report("event-loop lateness during the transfer", Summarise(lateness), static_cast<int>(lateness.size()), "< 20 ms");
  std::printf("%-40s p99 %6.2f ms\n", "", Percentile(lateness, 0.99));
  app.reset();
  std::filesystem::remove_all(folder);
  return sent ? 0 : 1;
}
