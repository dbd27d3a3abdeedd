// The transfer dialog as a user meets it: opened from the function menu of
// the demo shop, driven by clicks and keys, moving files with the real
// transfer program to the register simulator on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <ctime>
#include <filesystem>

#include "DemoReports.h"
#include "exchange/TransferRows.h"
#include "exchange/TransferRun.h"
#include "history/History.h"
#include "main_tool/front_ends/SendrixDlg.h"
#include "main_tool/shell/EcrTilloraApp.h"
#include "main_tool/shell/SelectDlg.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "testing/qt/EditingSupport.h"
#include "testing/qt/QtTestSupport.h"
#include "testing/TransferHarness.h"

namespace {

constexpr int kRunLimitMs = 60000;

bool WaitFor(const std::function<bool()>& done, int limitMs = kRunLimitMs) {
  for (int waited = 0; !done(); waited += 10) {
    if (waited > limitMs) return false;
    QTest::qWait(10);
  }
  return true;
}

QPushButton* Button(const CSendrixDlg& dialog, const CControlDef& def) { return ControlOf<QPushButton>(&dialog, def); }
void Click(const CSendrixDlg& dialog, const CControlDef& def) {
  QTest::mouseClick(Button(dialog, def), Qt::LeftButton);
}

// The check box of the table row that shows the name, or null.
QCheckBox* TableBox(const CSendrixDlg& dialog, const QString& name) {
  for (int k = 0; k < 12; ++k) {
    auto* box = qobject_cast<QCheckBox*>(FindControl(&dialog, CSendrixDlg::IDC_FIRST_TABLE_BOX + k));
    if (box && !box->isHidden() && box->text() == name) return box;
  }
  return nullptr;
}
QCheckBox* ReportBox(const CSendrixDlg& dialog, int k) {
  return qobject_cast<QCheckBox*>(FindControl(&dialog, CSendrixDlg::IDC_FIRST_REPORT_BOX + k));
}
void ClickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

QStringList LogLines(const CSendrixDlg& dialog) {
  return ControlOf<QPlainTextEdit>(&dialog, CSendrixDlg::kLog)
      ->toPlainText()
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The last entry of the port list is the simulator, named in ExtraPorts.
void ChooseLastPort(const CSendrixDlg& dialog) {
  auto* ports = ControlOf<QComboBox>(&dialog, CSendrixDlg::kPortList);
  ports->setFocus();
  QTest::keyClick(ports, Qt::Key_End);
}

// Starts and waits for the run to end.
bool RunToEnd(const CSendrixDlg& dialog) {
  Click(dialog, CSendrixDlg::kStart);
  return WaitFor([&] { return dialog.Idle(); });
}

// The demo shop in a working folder with its own copy of the transfer
// program (the transfer list is written beside it), and the register
// simulator named as an extra port.
class TransferDialog : public testing::Test {
 protected:
  void SetUp() override {
    EnsureQApplication();
    // The run's lock lives in the runtime folder: one of this test's own, so
    // that transfer tests running beside it do not refuse it.
    ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  }

  void StartSession(const std::vector<std::string>& simulatorOptions = {}, const std::string& programPath = "") {
    simulator = std::make_unique<CSimulator>(registerMemory.Path(), simulatorOptions);
    session =
        std::make_unique<DemoSession>("[EXEC PATH]\nSendrix=" + (programPath.empty() ? ProgramCopy() : programPath) +
                                      "\n[COM SETTING]\nBaudRate=115200\nExtraPorts=" + simulator->Device() + "\n");
    session->App().ShowWindow(CSelectDlg::kWindowNumber);
    ProcessAll();
    menu = qobject_cast<CSelectDlg*>(session->App().CurrentWindow());
    ASSERT_TRUE(menu);
  }
  std::string ProgramCopy() {
    const std::string copy = program.File("Sendrix");
    std::filesystem::copy_file(ECR_BIN_DIR "/Sendrix", copy);
    return copy;
  }

  // Opens the dialog from the menu, hands it to `act`, then closes it.
  void WithDialog(const CControlDef& menuButton, const std::function<void(CSendrixDlg&)>& act) {
    const bool opened = WithModalDialog([&] { QTest::mouseClick(menu->Button(menuButton), Qt::LeftButton); },
                                        [&](QWidget* modal) {
                                          auto* dialog = qobject_cast<CSendrixDlg*>(modal);
                                          ASSERT_TRUE(dialog);
                                          act(*dialog);
                                          ASSERT_TRUE(WaitFor([&] { return dialog->Idle(); }));
                                          Click(*dialog, CSendrixDlg::kClose);
                                        });
    ASSERT_TRUE(opened);
  }

  std::string DataFile(const std::string& name) { return session->DataFile(name); }
  std::string RegisterFile(const std::string& name) { return registerMemory.Read(name); }

  TempFolder runtime, registerMemory, program;
  std::unique_ptr<CSimulator> simulator;
  std::unique_ptr<DemoSession> session;
  CSelectDlg* menu = nullptr;
};

TEST_F(TransferDialog, SendsPluAndReceivesItBackByteForByte) {
  StartSession();
  const std::string plu = DataFile("PLU.ECR");
  ASSERT_GT(plu.size(), 1000u);
  WithDialog(CSelectDlg::kDataSend, [&](CSendrixDlg& dialog) {
    EXPECT_EQ(QStringLiteral("Send"), Button(dialog, CSendrixDlg::kStart)->text());
    EXPECT_FALSE(ReportBox(dialog, 0)->isEnabled());
    ChooseLastPort(dialog);
    ClickBox(TableBox(dialog, "PLU"));
    ASSERT_TRUE(RunToEnd(dialog));
    const QStringList log = LogLines(dialog);
    ASSERT_LE(2, log.size()) << log.join('\n').toStdString();
    EXPECT_TRUE(log[0].startsWith("[Start]:\"")) << log[0].toStdString();
    EXPECT_EQ(QStringLiteral("[End  ]: Code=00000000H"), log[1]);
    // Verify is on by default: the file read back is the file sent.
    EXPECT_EQ(QStringLiteral("[Verify]: OK"), log.back());
  });
  EXPECT_EQ(plu, RegisterFile("PLU.ECR"));

  CEcrData* pluObject = session->Data(18);
  ASSERT_TRUE(pluObject->Load(nullptr));
  session->Work().Write("Data/PLU.ECR", std::string(plu.size(), '\0'));
  WithDialog(CSelectDlg::kDataReceive, [&](CSendrixDlg& dialog) {
    EXPECT_EQ(QStringLiteral("Receive"), Button(dialog, CSendrixDlg::kStart)->text());
    // The port chosen for sending is chosen again.
    auto* ports = ControlOf<QComboBox>(&dialog, CSendrixDlg::kPortList);
    EXPECT_EQ(ports->count() - 1, ports->currentIndex());
    ClickBox(TableBox(dialog, "PLU"));
    ASSERT_TRUE(RunToEnd(dialog));
    EXPECT_EQ(QStringLiteral("[End  ]: Code=00000000H"), LogLines(dialog).value(1));
  });
  EXPECT_EQ(plu, DataFile("PLU.ECR"));
  // The received object was reloaded: it reads its new file when next shown.
  EXPECT_EQ(0, pluObject->m_bLoaded);
}

// The central path of a day's end: the financial report received from the
// register lands in the data folder beside the demo's own.
TEST_F(TransferDialog, ReceivesAReportIntoTheDataFolder) {
  ASSERT_TRUE(WriteDemoReports(registerMemory.WPath()));
  StartSession();
  const auto financialReports = [&] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(session->Work().Path("Data")))
      count += entry.path().filename().string().rfind("FINC", 0) == 0 && entry.path().extension() == ".ECR";
    return count;
  };
  const int before = financialReports();
  WithDialog(CSelectDlg::kDataReceive, [&](CSendrixDlg& dialog) {
    ChooseLastPort(dialog);
    ASSERT_EQ(QStringLiteral("FINANCIAL"), ReportBox(dialog, 0)->text());
    ClickBox(ReportBox(dialog, 0));
    ASSERT_TRUE(RunToEnd(dialog));
    EXPECT_EQ(QStringLiteral("[End  ]: Code=00000000H"), LogLines(dialog).value(1))
        << LogLines(dialog).join('\n').toStdString();
  });
  EXPECT_EQ(before + 1, financialReports());
}

// A report received under the name of one received before keeps that one.
TEST_F(TransferDialog, AReceivedReportKeepsTheReportOfTheSameName) {
  ASSERT_TRUE(WriteDemoReports(registerMemory.WPath()));
  StartSession();
  exchange::TransferRow financial;
  financial.bReport = true;
  financial.strListName = "FINC";
  // Every name the report may get in the coming minute is taken already.
  const std::vector<std::string> names = exchange::ReceivedReportNames(financial, std::time(nullptr));
  for (const std::string& name : names) session->Work().Write("Data/" + name, "an earlier report");
  WithDialog(CSelectDlg::kDataReceive, [&](CSendrixDlg& dialog) {
    ChooseLastPort(dialog);
    ClickBox(ReportBox(dialog, 0));
    ASSERT_TRUE(RunToEnd(dialog));
  });
  int replaced = 0;
  for (const std::string& name : names) {
    if (session->DataFile(name) == "an earlier report") continue;
    ++replaced;
    const auto versions =
        history::ListVersions(platform::FromNativePath(session->Work().Path("Data")), platform::Utf8ToWide(name));
    ASSERT_EQ(1u, versions.size()) << name;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(history::ReadVersion(versions[0], bytes));
    EXPECT_EQ("an earlier report", std::string(bytes.begin(), bytes.end()));
  }
  EXPECT_EQ(1, replaced);
}

TEST_F(TransferDialog, ASecondPressCancelsAndTheOldFileStays) {
  registerMemory.Write("PLU.ECR", std::string(67784, '\x11'));  // the size of the demo's PLU file
  StartSession({"--baud", "9600"});
  const std::string before = DataFile("PLU.ECR");
  MessageBoxRecorder questions(MsgAnswer::Yes);
  WithDialog(CSelectDlg::kDataReceive, [&](CSendrixDlg& dialog) {
    ChooseLastPort(dialog);
    ClickBox(TableBox(dialog, "PLU"));
    Click(dialog, CSendrixDlg::kStart);
    EXPECT_EQ(QStringLiteral("Cancel"), Button(dialog, CSendrixDlg::kStart)->text());
    EXPECT_FALSE(Button(dialog, CSendrixDlg::kClose)->isEnabled());
    auto* bytes = ControlOf<QProgressBar>(&dialog, CSendrixDlg::kFileProgress);
    // The first progress of a receive turns the bar into a busy bar.
    ASSERT_TRUE(WaitFor([&] { return bytes->maximum() == 0; }));
    EXPECT_FALSE(bytes->isHidden());
    EXPECT_EQ(QStringLiteral("1"), ControlOf<QLabel>(&dialog, CSendrixDlg::kProgressText)->text());
    Click(dialog, CSendrixDlg::kStart);
    ASSERT_TRUE(WaitFor([&] { return dialog.Idle(); }, 10000));
    const QStringList log = LogLines(dialog);
    EXPECT_TRUE(log.contains(QStringLiteral("[Stop ]: Cancel by User"))) << log.join('\n').toStdString();
    EXPECT_EQ(QStringLiteral("[End  ]: Code=00000001H"), log.value(log.size() - 1));
    EXPECT_EQ(QStringLiteral("Receive"), Button(dialog, CSendrixDlg::kStart)->text());
    EXPECT_TRUE(Button(dialog, CSendrixDlg::kClose)->isEnabled());
  });
  EXPECT_TRUE(questions.texts.isEmpty()) << questions.texts.join('\n').toStdString();
  EXPECT_EQ(before, DataFile("PLU.ECR"));
}

// A received register file replaces the data folder's: the replaced one goes
// into the history first, with the port it came through.
TEST_F(TransferDialog, AReceiveKeepsTheReplacedFileInTheHistory) {
  const std::string received(67784, '\x22');  // the size of the demo's PLU file
  registerMemory.Write("PLU.ECR", received);
  StartSession();
  const std::string before = DataFile("PLU.ECR");
  WithDialog(CSelectDlg::kDataReceive, [&](CSendrixDlg& dialog) {
    ChooseLastPort(dialog);
    ClickBox(TableBox(dialog, "PLU"));
    ASSERT_TRUE(RunToEnd(dialog));
  });
  EXPECT_EQ(received, DataFile("PLU.ECR"));
  const auto versions = history::ListVersions(platform::FromNativePath(session->Work().Path("Data")), L"PLU.ECR");
  ASSERT_EQ(1u, versions.size());
  EXPECT_EQ(L"receive", versions[0].strAction);
  EXPECT_EQ(platform::Utf8ToWide(simulator->Device()), versions[0].strPort);
  std::vector<uint8_t> kept;
  ASSERT_TRUE(history::ReadVersion(versions[0], kept));
  EXPECT_EQ(before, std::string(kept.begin(), kept.end()));
}

TEST_F(TransferDialog, AHistoryThatCannotBeWrittenStopsTheReceiveAndKeepsTheFile) {
  registerMemory.Write("PLU.ECR", std::string(67784, '\x22'));
  StartSession();
  const std::string before = DataFile("PLU.ECR");
  session->Work().Write("Data/History", "a file where the history folder belongs");
  MessageBoxRecorder boxes(MsgAnswer::Ok);
  WithDialog(CSelectDlg::kDataReceive, [&](CSendrixDlg& dialog) {
    ChooseLastPort(dialog);
    ClickBox(TableBox(dialog, "PLU"));
    ASSERT_TRUE(RunToEnd(dialog));
    ProcessAll();
    const QStringList log = LogLines(dialog);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("[Stop ]: PLU not received: cannot keep"))) << log[0].toStdString();
  });
  ASSERT_EQ(1, boxes.texts.size()) << boxes.texts.join('\n').toStdString();
  EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("cannot keep the previous version of "))) << boxes.texts[0].toStdString();
  EXPECT_TRUE(boxes.texts[0].endsWith(QStringLiteral("the receive stopped."))) << boxes.texts[0].toStdString();
  EXPECT_EQ(before, DataFile("PLU.ECR"));
}

TEST_F(TransferDialog, WithNoCheckedRowTheRunEndsAtOnce) {
  StartSession();
  MessageBoxRecorder messages(MsgAnswer::Ok);
  WithDialog(CSelectDlg::kDataReceive, [&](CSendrixDlg& dialog) {
    ASSERT_TRUE(RunToEnd(dialog));
    EXPECT_TRUE(LogLines(dialog).isEmpty());
    EXPECT_FALSE(Button(dialog, CSendrixDlg::kDetails)->isHidden());
  });
  EXPECT_TRUE(messages.texts.isEmpty());
}

// A register that refuses every transfer: the question after each failed
// item, where Yes goes on with the next item and No stops the run.
TEST_F(TransferDialog, AFailedItemAsksWhetherToGoOn) {
  StartSession({"--refuse", "1"});
  for (MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
    MessageBoxRecorder questions(answer);
    QStringList log;
    WithDialog(CSelectDlg::kDataSend, [&](CSendrixDlg& dialog) {
      ChooseLastPort(dialog);
      ClickBox(TableBox(dialog, "DEPT"));
      ClickBox(TableBox(dialog, "PLU"));
      ASSERT_TRUE(RunToEnd(dialog));
      log = LogLines(dialog);
    });
    const int items = answer == MsgAnswer::Yes ? 2 : 1;
    EXPECT_EQ(items, log.filter("[Start]:").size()) << log.join('\n').toStdString();
    ASSERT_EQ(items, questions.texts.size());
    EXPECT_TRUE(questions.texts[0].startsWith("Communication Fail.. Code=")) << questions.texts[0].toStdString();
    EXPECT_TRUE(questions.texts[0].endsWith("H\n Do you keep processing it?"));
  }
}

TEST_F(TransferDialog, AReportNumberBelowOneStartsNothing) {
  StartSession();
  MessageBoxRecorder messages(MsgAnswer::Ok);
  WithDialog(CSelectDlg::kDataReceive, [&](CSendrixDlg& dialog) {
    int numbered = -1;
    for (int k = 0; k < 24 && numbered < 0; ++k)
      if (!FindControl(&dialog, CSendrixDlg::IDC_FIRST_FIRST_NUMBER + k)->isHidden()) numbered = k;
    ASSERT_GE(numbered, 0);
    ClickBox(ReportBox(dialog, numbered));
    Click(dialog, CSendrixDlg::kStart);
    EXPECT_TRUE(dialog.Idle());
    EXPECT_TRUE(LogLines(dialog).isEmpty());
  });
  EXPECT_EQ(QStringList({"The parameter is false"}), messages.texts);
}

TEST_F(TransferDialog, ATransferProgramThatIsNoProgramIsNamedInTheMessage) {
  StartSession({}, "/nonexistent/Sendrix");
  MessageBoxRecorder messages(MsgAnswer::Ok);
  WithDialog(CSelectDlg::kDataSend, [&](CSendrixDlg& dialog) {
    ClickBox(TableBox(dialog, "PLU"));
    Click(dialog, CSendrixDlg::kStart);
    EXPECT_TRUE(dialog.Idle());
  });
  EXPECT_EQ(QStringList({"Please confirm the setting of Sendrix KEY of Tillora.ini"}), messages.texts);
}

TEST_F(TransferDialog, ARunOfAnotherProgramIsWaitedFor) {
  StartSession();
  platform::CNamedEvent otherRun;
  ASSERT_TRUE(otherRun.Create(exchange::kCancelEventName));
  MessageBoxRecorder messages(MsgAnswer::Ok);
  WithDialog(CSelectDlg::kDataSend, [&](CSendrixDlg& dialog) {
    ClickBox(TableBox(dialog, "PLU"));
    Click(dialog, CSendrixDlg::kStart);
    EXPECT_TRUE(dialog.Idle());
    EXPECT_TRUE(LogLines(dialog).isEmpty());
  });
  EXPECT_EQ(QStringList({"Tillora communicated with ECR exists"}), messages.texts);
}

TEST_F(TransferDialog, CheckingAnObjectWithUnsavedChangesForReceivingAsks) {
  StartSession();
  session->Data(18)->m_nChanges = 1;
  for (MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::Ok}) {
    MessageBoxRecorder questions(answer);
    WithDialog(CSelectDlg::kDataReceive, [&](CSendrixDlg& dialog) {
      ClickBox(TableBox(dialog, "PLU"));
      EXPECT_EQ(answer == MsgAnswer::Ok, TableBox(dialog, "PLU")->isChecked());
      ClickBox(TableBox(dialog, "DEPT"));
      EXPECT_TRUE(TableBox(dialog, "DEPT")->isChecked());
    });
    EXPECT_EQ(1, questions.texts.size());
  }
  session->Data(18)->m_nChanges = 0;
}

// Checking all for receiving asks too, since the received file would drop
// the changes; every other row and the report rows are checked.
TEST_F(TransferDialog, CheckAllForReceivingAsksForAnObjectWithUnsavedChanges) {
  StartSession();
  session->Data(18)->m_nChanges = 1;
  MessageBoxRecorder questions(MsgAnswer::Cancel);
  WithDialog(CSelectDlg::kDataReceive, [&](CSendrixDlg& dialog) {
    Click(dialog, CSendrixDlg::kCheckAll);
    EXPECT_FALSE(TableBox(dialog, "PLU")->isChecked());
    EXPECT_TRUE(TableBox(dialog, "DEPT")->isChecked());
    EXPECT_TRUE(ReportBox(dialog, 0)->isChecked());
    EXPECT_TRUE(ControlOf<QCheckBox>(&dialog, CSendrixDlg::kZReportClear)->isChecked());
    Click(dialog, CSendrixDlg::kUnCheckAll);
    EXPECT_FALSE(TableBox(dialog, "DEPT")->isChecked());
    EXPECT_FALSE(ReportBox(dialog, 0)->isChecked());
  });
  EXPECT_EQ(1, questions.texts.size());
  session->Data(18)->m_nChanges = 0;
}

// Sending leaves the reports and their numbers alone.
TEST_F(TransferDialog, CheckAllForSendingChecksOnlyTheFiles) {
  StartSession();
  WithDialog(CSelectDlg::kDataSend, [&](CSendrixDlg& dialog) {
    Click(dialog, CSendrixDlg::kCheckAll);
    EXPECT_TRUE(TableBox(dialog, "PLU")->isChecked());
    EXPECT_FALSE(ReportBox(dialog, 0)->isChecked());
    EXPECT_FALSE(ReportBox(dialog, 0)->isEnabled());
    EXPECT_FALSE(ControlOf<QCheckBox>(&dialog, CSendrixDlg::kZReportClear)->isEnabled());
  });
}

TEST_F(TransferDialog, DetailsSwitchesBetweenAnimationAndLog) {
  StartSession();
  WithDialog(CSelectDlg::kDataSend, [&](CSendrixDlg& dialog) {
    ASSERT_TRUE(RunToEnd(dialog));
    auto* details = Button(dialog, CSendrixDlg::kDetails);
    auto* log = ControlOf<QPlainTextEdit>(&dialog, CSendrixDlg::kLog);
    EXPECT_TRUE(log->isHidden());
    QTest::mouseClick(details, Qt::LeftButton);
    EXPECT_FALSE(log->isHidden());
    EXPECT_TRUE(FindControl(&dialog, CSendrixDlg::kAnimation.id)->isHidden());
    QTest::mouseClick(details, Qt::LeftButton);
    EXPECT_TRUE(log->isHidden());
  });
}

}  // namespace

namespace {

constexpr size_t kPluRecords = 200;    // records of the demo's PLU file
constexpr size_t kPluRecordSize = 66;  // bytes of one PLU record in the file
constexpr size_t kDemoPluSize = 14984;  // the demo shop's PLU.ECR

// The checks of a send against the register's own copies. The scratch
// folders they use go under a temporary folder of the test's own, so that
// the test sees them made and removed.
class SendCheckDialog : public TransferDialog {
 protected:
  void SetUp() override {
    TransferDialog::SetUp();
    ::setenv("TMPDIR", scratch.Path().c_str(), 1);
  }
  void TearDown() override { ::unsetenv("TMPDIR"); }

  // PRICE1 of the first PLU record: the file's header and the group block come first.
  size_t PriceOffset() { return DataFile("PLU.ECR").size() - kPluRecords * kPluRecordSize + 32; }
  // No scratch folder of a check is left (the test's other folders are there too).
  bool ScratchIsEmpty() const {
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("compare-", 0) == 0 || name.rfind("verify-", 0) == 0) return false;
    }
    return true;
  }
  bool DataFolderHasHistory() const { return std::filesystem::exists(session->Work().Path("Data/History")); }

  // Sends PLU through the dialog, Verify left as the user set it; the log.
  QStringList SendPlu(bool verify) {
    QStringList log;
    WithDialog(CSelectDlg::kDataSend, [&](CSendrixDlg& dialog) {
      auto* box = ControlOf<QCheckBox>(&dialog, CSendrixDlg::kVerify);
      EXPECT_TRUE(box->isChecked());
      if (!verify) ClickBox(box);
      ChooseLastPort(dialog);
      ClickBox(TableBox(dialog, "PLU"));
      EXPECT_TRUE(RunToEnd(dialog));
      ProcessAll();
      log = LogLines(dialog);
    });
    return log;
  }

  TempFolder scratch;
};

TEST_F(SendCheckDialog, CompareWithRegisterShowsTheFieldsSendingWouldChangeAndSendsNothing) {
  StartSession();
  std::string onRegister = DataFile("PLU.ECR");
  onRegister[PriceOffset()] ^= 0x01;
  registerMemory.Write("PLU.ECR", onRegister);
  const std::string inFolder = DataFile("PLU.ECR");
  // DEPT is not on the register: its read-back fails, and the run goes on.
  MessageBoxRecorder questions(MsgAnswer::Yes);
  QStringList log;
  WithDialog(CSelectDlg::kDataSend, [&](CSendrixDlg& dialog) {
    QPushButton* compare = Button(dialog, CSendrixDlg::kCompare);
    EXPECT_FALSE(compare->isHidden());
    EXPECT_EQ(QStringLiteral("Compare with register"), compare->text());
    ChooseLastPort(dialog);
    ClickBox(TableBox(dialog, "PLU"));
    ClickBox(TableBox(dialog, "DEPT"));
    QTest::mouseClick(compare, Qt::LeftButton);
    // The read-back runs on the worker thread like a transfer.
    EXPECT_FALSE(dialog.Idle());
    EXPECT_EQ(QStringLiteral("Cancel"), Button(dialog, CSendrixDlg::kStart)->text());
    EXPECT_FALSE(compare->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return dialog.Idle(); }));
    ProcessAll();
    log = LogLines(dialog);
    EXPECT_FALSE(ControlOf<QPlainTextEdit>(&dialog, CSendrixDlg::kLog)->isHidden());
  });
  const QString text = log.join('\n');
  EXPECT_TRUE(log.contains(QStringLiteral("[Compare]: PLU.ECR differs"))) << text.toStdString();
  const QStringList price = log.filter(QStringLiteral("  PLU SETTING 0, PRICE1: "));
  ASSERT_EQ(1, price.size()) << text.toStdString();
  EXPECT_TRUE(price[0].endsWith(QStringLiteral(" \u2192 189"))) << price[0].toStdString();
  ASSERT_EQ(1, questions.texts.size());
  EXPECT_TRUE(questions.texts[0].startsWith("Communication Fail.. Code=")) << questions.texts[0].toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("[Compare]: DEPT.ECR was not read back"))) << text.toStdString();
  // Nothing was sent, the data folder is as it was, and the scratch folder is gone.
  EXPECT_EQ(onRegister, RegisterFile("PLU.ECR"));
  EXPECT_EQ(inFolder, DataFile("PLU.ECR"));
  EXPECT_FALSE(DataFolderHasHistory());
  EXPECT_TRUE(ScratchIsEmpty());
}

TEST_F(SendCheckDialog, CompareOfAnEqualFileSaysNoDifference) {
  StartSession();
  registerMemory.Write("PLU.ECR", DataFile("PLU.ECR"));
  QStringList log;
  WithDialog(CSelectDlg::kDataSend, [&](CSendrixDlg& dialog) {
    ChooseLastPort(dialog);
    ClickBox(TableBox(dialog, "PLU"));
    QTest::mouseClick(Button(dialog, CSendrixDlg::kCompare), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return dialog.Idle(); }));
    ProcessAll();
    log = LogLines(dialog);
  });
  EXPECT_EQ(QStringLiteral("[Compare]: PLU.ECR: no difference"), log.value(log.size() - 1)) << log.join('\n').toStdString();
}

TEST_F(SendCheckDialog, VerifyAfterASendReadsTheFileBackAndPasses) {
  StartSession();
  MessageBoxRecorder boxes(MsgAnswer::No);
  const QStringList log = SendPlu(true);
  const QString text = log.join('\n');
  // The send, then the read-back as a second item.
  EXPECT_EQ(2, log.filter(QStringLiteral("[Start]:")).size()) << text.toStdString();
  EXPECT_EQ(2, log.filter(QStringLiteral("[End  ]: Code=00000000H")).size()) << text.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("[Verify]: PLU.ECR: no difference"))) << text.toStdString();
  EXPECT_EQ(QStringLiteral("[Verify]: OK"), log.value(log.size() - 1));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  EXPECT_EQ(DataFile("PLU.ECR"), RegisterFile("PLU.ECR"));
  EXPECT_FALSE(DataFolderHasHistory());
  EXPECT_TRUE(ScratchIsEmpty());
}

TEST_F(SendCheckDialog, VerifyFailsNamingTheFieldWhenTheRegisterAlteredTheFile) {
  // The register's memory changes a byte of what it stores: PRICE1 of the first PLU.
  const size_t price = kDemoPluSize - kPluRecords * kPluRecordSize + 32;
  StartSession({"--alter-stored", std::to_string(price)});
  ASSERT_EQ(price, PriceOffset());
  // The editor's object holds an unsaved change: the comparison must not lose it.
  CEcrData* plu = session->Data(18);
  ASSERT_TRUE(plu->Load(nullptr));
  plu->m_nChanges = 3;
  stTable_t* table = plu->GetTable(1);
  ASSERT_TRUE(table);
  const std::vector<uint8_t> held(table->pRows, table->pRows + table->nRecordSize);
  MessageBoxRecorder questions(MsgAnswer::No);
  const QStringList log = SendPlu(true);
  const QString text = log.join('\n');
  EXPECT_TRUE(log.contains(QStringLiteral("[Verify]: PLU.ECR differs"))) << text.toStdString();
  EXPECT_EQ(1, log.filter(QStringLiteral("  PLU SETTING 0, PRICE1: 189 \u2192 ")).size()) << text.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("[Verify]: OK"))) << text.toStdString();
  ASSERT_EQ(1, questions.texts.size());
  EXPECT_EQ(QStringLiteral("Verify Fail.. PLU.ECR did not come back as it was sent\n Do you keep processing it?"),
            questions.texts[0]);
  EXPECT_EQ(3, plu->m_nChanges);
  table = plu->GetTable(1);
  EXPECT_EQ(held, std::vector<uint8_t>(table->pRows, table->pRows + table->nRecordSize));
  EXPECT_TRUE(ScratchIsEmpty());
  plu->m_nChanges = 0;
}

TEST_F(SendCheckDialog, VerifyUncheckedSendsWithoutReadingBack) {
  StartSession({"--alter-stored", "100"});
  MessageBoxRecorder boxes(MsgAnswer::No);
  const QStringList log = SendPlu(false);
  EXPECT_EQ(2, log.size()) << log.join('\n').toStdString();
  EXPECT_TRUE(log.filter(QStringLiteral("[Verify]")).isEmpty());
  EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(SendCheckDialog, ReceivingHasNoChecks) {
  StartSession();
  WithDialog(CSelectDlg::kDataReceive, [&](CSendrixDlg& dialog) {
    EXPECT_TRUE(Button(dialog, CSendrixDlg::kCompare)->isHidden());
    EXPECT_TRUE(FindControl(&dialog, CSendrixDlg::kVerify.id)->isHidden());
  });
}

}  // namespace
