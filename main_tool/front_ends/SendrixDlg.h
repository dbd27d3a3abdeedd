// Window 2, the transfer dialog: the register files and reports to receive
// from the register, or the register files to send to it, the port, and the
// run. The run itself is the exchange library's: for every checked row it
// starts the transfer program, which talks to the register, and waits for it
// on a worker thread while this dialog shows the counter, how far the
// current file is, the animation or the log, and asks what to do after a
// failed item. After every item received the shell is asked to reload the
// item's data object.
//
// Sending can be checked against the register's own copies, read back into
// a scratch folder (never the data folder): "Compare with register" shows
// what sending would change, and "Verify" reads each sent file back after a
// send and compares it with what was sent.
#pragma once

#include <QString>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "exchange/PortList.h"
#include "exchange/SendComparison.h"
#include "exchange/TransferRun.h"
#include "main_tool/widgets/EcrDialog.h"

class CTransferAnimation;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class CSendrixDlg : public CEcrDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 106;
  static constexpr int32_t kWindowNumber = 2;

  // The rows: a check box each, and for a report its first and last number;
  // row k's control has the first id plus k.
  enum RowControlId {
    IDC_FIRST_TABLE_BOX = 1068,
    IDC_FIRST_REPORT_BOX = 1080,
    IDC_FIRST_FIRST_NUMBER = 1119,
    IDC_FIRST_LAST_NUMBER = 1143
  };
  static constexpr CControlDef kTableGroup{1167, QRect(8, 8, 228, 330), 11, "Register files"};
  static constexpr CControlDef kReportGroup{1168, QRect(244, 8, 584, 330), 12, "Reports"};
  static constexpr CControlDef kPortList{1028, QRect(8, 346, 360, 28)};
  static constexpr CControlDef kZReportClear{1244, QRect(380, 346, 180, 28), 19, "Z-report clear"};
  static constexpr CControlDef kCheckAll{1040, QRect(600, 346, 110, 28), 3, "Check All"};
  static constexpr CControlDef kUnCheckAll{1041, QRect(718, 346, 110, 28), 4, "UnCheck All"};
  static constexpr CControlDef kAnimation{1043, QRect(8, 382, 600, 110)};
  static constexpr CControlDef kLog{1045, QRect(8, 382, 600, 110)};
  static constexpr CControlDef kStart{1052, QRect(620, 382, 208, 32)};
  static constexpr CControlDef kDetails{1042, QRect(620, 420, 208, 32)};
  static constexpr CControlDef kClose{2, QRect(620, 458, 208, 32), 10, "Close"};
  static constexpr CControlDef kProgressText{1059, QRect(8, 500, 60, 22)};
  // Not in the template: how far the current file is, as the transfer
  // program counts it ("done/total").
  static constexpr CControlDef kFileProgress{9001, QRect(72, 500, 536, 22)};
  // Not in the template either, shown when sending only, in a row below the others.
  static constexpr CControlDef kVerify{9002, QRect(8, 534, 360, 26), 21, "Verify"};
  static constexpr CControlDef kCompare{9003, QRect(620, 532, 208, 30), 20, "Compare with register"};

  // Receives from the register (DIRECTION_RECEIVE) or sends to it.
  CSendrixDlg(const CScreenContext& context, int direction, QWidget* parent);
  ~CSendrixDlg() override;

  bool Idle() const { return m_bIdle; }
  // Esc and the close box do nothing while a run goes on.
  void reject() override;

 private:
  struct ReportSlot {
    QCheckBox* box;
    QLineEdit* first;
    QLineEdit* last;
  };

  void BuildControls();
  void BuildRowControls();
  QPushButton* AddButton(const CControlDef& def, void (CSendrixDlg::*handler)());
  void SetTextAndCaption(QWidget* control, int32_t caption, const wchar_t* fallback);
  void FillRows();
  void FillPortList();
  bool Receiving() const { return m_nDirection == exchange::DIRECTION_RECEIVE; }
  int UnsavedChanges(const exchange::TransferRow& row) const;
  bool ConfirmUnsavedChanges(const exchange::TransferRow& row);

  void OnTableBoxClicked(int slot, bool checked);
  void OnCheckAll();
  void OnUnCheckAll();
  void SetAllChecked(bool checked);
  void OnPortChosen(int index);
  void OnDetails();
  void OnStart();
  void OnCompare();
  // A check of the kind with its scratch folder; false, said, when there is none.
  bool MakeCheck(exchange::SendCheckKind kind);

  void TakeChoices();
  exchange::TransferSettings ChosenSettings();
  // Starts the run of `first`; with a check, the check's read-back follows
  // it on the worker thread when the first part went through.
  int StartRun(const exchange::TransferSettings& first, bool bReadBackAfter);
  // On the worker thread, after the send.
  void ReadBackSent(const exchange::TransferSettings& send);
  void ShowStartFailure(int start);
  void SetRunning(bool running);
  void SetStartCaption();
  void SetChoicesEnabled(bool enabled);
  void OnRunEnded();
  // After the read-back: the files compared and the outcome logged.
  void FinishCheck();
  // Logs a file's lines; for a file that did not verify, the question after a
  // failed item, whose No stops the check. False after No.
  bool LogFileCheck(const exchange::CSendCheck& check, const exchange::FileCheck& file);
  void ShowLogView(bool show);
  void TakeKeepingSettings(const std::string& port);
  // Before a receive replaces a register file or a report of the name it
  // will get, the file goes into the history: "" lets the item start.
  std::string KeepBeforeReceiving(const exchange::TransferRow& row);

  // Called on the worker thread by the run.
  exchange::TransferRunCallbacks RunCallbacks();
  bool AskKeepGoing(uint32_t result);
  // On the user-interface thread.
  void AppendLog(const QString& line);
  void OnItemStarted(int counter);
  void OnProgress(long done, long total);
  void OnItemFinished(const exchange::TransferRow& row, const exchange::ItemOutcome& outcome);
  bool KeepGoingQuestion(uint32_t result);

  int m_nDirection;
  std::vector<exchange::TransferRow> m_rows;
  std::vector<exchange::PortEntry> m_ports;
  std::array<int, exchange::kTableRowCount> m_aTableRowOf{};    // m_rows index of each table slot, -1 for none
  std::array<int, exchange::kReportRowCount> m_aReportRowOf{};  // the same for the report slots
  std::array<QCheckBox*, exchange::kTableRowCount> m_aTableBoxes{};
  std::array<ReportSlot, exchange::kReportRowCount> m_aReportSlots{};
  bool m_bIdle = true;
  bool m_bLogView = false;

  exchange::CTransferRun m_run;
  std::thread m_worker;
  // The question after a failed item: the worker waits for the answer, or
  // for the dialog going away.
  std::mutex m_answerMutex;
  std::condition_variable m_answerReady;
  int m_nAnswer = -1;  // -1 none yet, 0 stop, 1 go on
  bool m_bClosing = false;

  // The check of the send that runs, or null; its scratch folder goes with it.
  std::unique_ptr<exchange::CSendCheck> m_pCheck;
  // Kept by the worker thread: the first failing result of the run's items,
  // and whether the user cancelled (a cancel between the send and the
  // read-back must stop the read-back too).
  std::atomic<uint32_t> m_nFirstFailure{0};
  std::atomic<bool> m_bCancelled{false};
  int m_nReadBackStart = exchange::RUN_STARTED;

  // What keeping before a receive needs on the worker thread, taken when the
  // run starts; the failure is shown once the run has ended.
  struct ReceiveKeeping {
    std::wstring strDataFolder;
    std::wstring strIniPath;
    std::wstring strPort;
    std::map<int, std::wstring> fileOfIndex;  // the register file of each data index
    std::string strFailure;
  } m_keeping;
};
