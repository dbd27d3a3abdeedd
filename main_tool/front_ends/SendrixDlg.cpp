/*
 * Lists the library's transfer rows as check boxes, with table rows in one column and report rows
 * in two columns of twelve that carry first and last number fields, then copies the user's choices
 * into m_rows and hands them to a CTransferRun executed on a worker thread. The worker reports
 * back through callbacks that mostly queue work onto the dialog's thread, while AskKeepGoing
 * blocks on a condition variable until the user answers or the dialog is destroyed. A send may
 * carry a CSendCheck: Compare runs only the read-back, and Verify adds a read-back through
 * ReadBackSent after a send that went through, after which OnRunEnded calls FinishCheck to compare
 * and log. Before each received item, KeepBeforeReceiving keeps a version of every file the
 * receive replaces, using the copy that TakeKeepingSettings made on the dialog's thread when the
 * run was set up.
 */
#include "main_tool/front_ends/SendrixDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <algorithm>
#include <ctime>
#include <system_error>

#include "exchange/RunMessages.h"
#include "exchange/TransferRows.h"
#include "main_tool/front_ends/TransferAnimation.h"
#include "main_tool/widgets/KeptVersions.h"
#include "main_tool/widgets/MessageBox.h"
#include "main_tool/widgets/UmEvents.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "platform/TransferResult.h"

namespace {

// The dialog's fixed size when receiving; the constructor picks this height or kSendTemplateHeight
// by direction.
constexpr int kTemplateWidth = 836;
constexpr int kTemplateHeight = 530;
// Sending adds a row for the checks against the register.
constexpr int kSendTemplateHeight = 570;

// Places of the rows inside the dialog: one column of table rows, two of
// report rows (a check box, the first and the last number).
constexpr int kRowTop = 32, kRowStep = 25, kRowHeight = 22;
constexpr int kTableBoxLeft = 20, kTableBoxWidth = 204;
// Report row r goes to column r / 12 and line r % 12: row 13 lands in the second column, second
// line, at left 256 + 286 = 542.
constexpr int kReportsPerColumn = 12;
constexpr int kReportLeft = 256, kReportColumnStep = 286, kReportBoxWidth = 170;
// A report row is a 170-wide box followed by two 48-wide numbers, each 4 apart: in the first
// column the first number starts at 256 + 170 + 4 = 430 and the last at 430 + 48 + 4 = 482.
constexpr int kNumberWidth = 48, kNumberGap = 4;
// A report number the register takes; the Z-report bit lies above it.
constexpr int kHighestReportNumber = 0x7FFF;

// Captions of window 2.
enum Caption : int32_t {
  CAPTION_RECEIVE_TITLE = 1,
  CAPTION_SEND_TITLE = 2,
  CAPTION_RECEIVE = 5,
  CAPTION_SEND = 6,
  CAPTION_CANCEL = 7,
  CAPTION_SHOW_LOG = 8,
  CAPTION_SHOW_ANIMATION = 9,
  // ShowStartFailure maps a numbered start failure s to caption 12 + s, so the start failures take
  // the captions from 13 upward.
  CAPTION_FIRST_START_FAILURE = 13,
  CAPTION_PARAMETER = 18,
};

// Asked by ConfirmUnsavedChanges before a receive may replace an object that still has changes.
const wchar_t kUnsavedQuestion[] = L"データが修正されています。\nチェックしてよろしいですか？";
// Shown by MakeCheck when the check has no scratch folder.
const char kNoScratchFolder[] = "No scratch folder could be made for the register's files.";
// A read-back that never started.
constexpr int kNoReadBack = -1;

int RowTop(int k) { return kRowTop + k * kRowStep; }

// QString::fromStdString reads the bytes as UTF-8; used for every std::string the exchange library
// hands over.
QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CSendrixDlg::CSendrixDlg(const CScreenContext& context, int direction, QWidget* parent)
    : CEcrDialog(context, kTemplateId, kWindowNumber, parent), m_nDirection(direction), m_run(RunCallbacks()) {
  // -1 marks a slot with no row; FillRows overwrites only the slots it fills, and SetAllChecked,
  // TakeChoices and SetChoicesEnabled skip negative entries.
  m_aTableRowOf.fill(-1);
  m_aReportRowOf.fill(-1);
  // Must run first: caption binding, FillRows and FillPortList all look up controls placed here.
  BuildControls();
  const int height = Receiving() ? kTemplateHeight : kSendTemplateHeight;
  SetTemplateSize(kTemplateWidth, height);
  setFixedSize(kTemplateWidth, height);
  for (const CControlDef& def :
       {kCheckAll, kUnCheckAll, kClose, kTableGroup, kReportGroup, kZReportClear, kVerify, kCompare})
    BindCaption(def);
  SetTextAndCaption(ControlOf<QPushButton>(this, kDetails), CAPTION_SHOW_LOG, L"Details >>");
  SetTextAndCaption(this, Receiving() ? CAPTION_RECEIVE_TITLE : CAPTION_SEND_TITLE,
                    Receiving() ? L"Receive from ECR" : L"Send to ECR");
  // m_bIdle starts true, so this shows Receive or Send by direction.
  SetStartCaption();
  FillRows();
  FillPortList();
}

CSendrixDlg::~CSendrixDlg() {
  if (!m_worker.joinable()) return;
  {
    // m_bClosing is set under the mutex so AskKeepGoing's wait predicate cannot miss it between
    // testing and sleeping; the notify then wakes a worker waiting for an answer, which returns
    // false.
    std::lock_guard<std::mutex> lock(m_answerMutex);
    m_bClosing = true;
  }
  m_answerReady.notify_all();
  // Cancelling before joining lets the run end instead of working through the remaining items.
  m_run.Cancel();
  m_worker.join();
}

void CSendrixDlg::BuildControls() {
  PlaceControl<QGroupBox>(this, kTableGroup);
  PlaceControl<QGroupBox>(this, kReportGroup);
  // Qt stacks later siblings above earlier ones, so row controls created after the group boxes are
  // drawn over them.
  BuildRowControls();
  auto* ports = PlaceControl<QComboBox>(this, kPortList);
  connect(ports, qOverload<int>(&QComboBox::activated), this, &CSendrixDlg::OnPortChosen);
  PlaceControl<QCheckBox>(this, kZReportClear);
  AddButton(kCheckAll, &CSendrixDlg::OnCheckAll);
  AddButton(kUnCheckAll, &CSendrixDlg::OnUnCheckAll);
  PlaceControl<CTransferAnimation>(this, kAnimation);
  auto* log = PlaceControl<QPlainTextEdit>(this, kLog);
  log->setReadOnly(true);
  // The animation shows by default; ShowLogView swaps the two, which share one rectangle.
  log->hide();
  AddButton(kStart, &CSendrixDlg::OnStart);
  // Hidden until SetRunning shows it at the first run.
  AddButton(kDetails, &CSendrixDlg::OnDetails)->hide();
  AddButton(kClose, &CSendrixDlg::reject);
  PlaceControl<QLabel>(this, kProgressText);
  auto* bytes = PlaceControl<QProgressBar>(this, kFileProgress);
  // An empty bar until OnItemStarted and OnProgress set it.
  bytes->setRange(0, 1);
  bytes->setValue(0);
  bytes->hide();
  auto* verify = PlaceControl<QCheckBox>(this, kVerify);
  verify->setChecked(true);
  QPushButton* compare = AddButton(kCompare, &CSendrixDlg::OnCompare);
  // Only sending shows Verify and Compare; SetChoicesEnabled still toggles their enabled state in
  // both directions.
  verify->setVisible(!Receiving());
  compare->setVisible(!Receiving());
}

void CSendrixDlg::BuildRowControls() {
  // Every slot is built up front and hidden; FillRows shows only those that get a row.
  for (int k = 0; k < exchange::kTableRowCount; ++k) {
    QCheckBox* box = PlaceControl<QCheckBox>(this, IDC_FIRST_TABLE_BOX + k,
                                             QRect(kTableBoxLeft, RowTop(k), kTableBoxWidth, kRowHeight));
    // The lambda keeps the slot index k, so one handler serves all twelve boxes.
    connect(box, &QCheckBox::clicked, this, [this, k](bool checked) { OnTableBoxClicked(k, checked); });
    box->hide();
    m_aTableBoxes[k] = box;
  }
  for (int r = 0; r < exchange::kReportRowCount; ++r) {
    const int left = kReportLeft + (r / kReportsPerColumn) * kReportColumnStep;
    const int top = RowTop(r % kReportsPerColumn);
    ReportSlot& slot = m_aReportSlots[r];
    slot.box = PlaceControl<QCheckBox>(this, IDC_FIRST_REPORT_BOX + r, QRect(left, top, kReportBoxWidth, kRowHeight));
    const int firstLeft = left + kReportBoxWidth + kNumberGap;
    slot.first =
        PlaceControl<QLineEdit>(this, IDC_FIRST_FIRST_NUMBER + r, QRect(firstLeft, top, kNumberWidth, kRowHeight));
    slot.last = PlaceControl<QLineEdit>(this, IDC_FIRST_LAST_NUMBER + r,
                                        QRect(firstLeft + kNumberWidth + kNumberGap, top, kNumberWidth, kRowHeight));
    for (QLineEdit* number : {slot.first, slot.last}) {
      // The validator is parented to its field and goes with it; it admits 0 to 0x7FFF.
      number->setValidator(new QIntValidator(0, kHighestReportNumber, number));
      number->hide();
    }
    slot.box->hide();
  }
}

QPushButton* CSendrixDlg::AddButton(const CControlDef& def, void (CSendrixDlg::*handler)()) {
  auto* button = PlaceControl<QPushButton>(this, def);
  // With autoDefault off, a button does not become the dialog's default when it takes focus, so
  // Enter in a number field does not press it.
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, handler);
  return button;
}

void CSendrixDlg::SetTextAndCaption(QWidget* control, int32_t caption, const wchar_t* fallback) {
  // The built-in text stays where the caption file has none.
  SetControlText(control, QString::fromWCharArray(fallback));
  BindCaption(control, caption);
}

void CSendrixDlg::FillRows() {
  // Without a library, m_rows stays empty and every slot stays hidden.
  if (Context().pLibrary) m_rows = exchange::BuildTransferRows(*Context().pLibrary);
  int tables = 0, reports = 0;
  // Rows fill slots in order: the k-th table row takes table slot k, the k-th report row report
  // slot k.
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const exchange::TransferRow& row = m_rows[i];
    if (!row.bReport) {
      QCheckBox* box = m_aTableBoxes[tables];
      m_aTableRowOf[tables++] = static_cast<int>(i);
      box->setText(QString::fromStdWString(row.strLabel));
      box->show();
      continue;
    }
    const ReportSlot& slot = m_aReportSlots[reports];
    m_aReportRowOf[reports++] = static_cast<int>(i);
    slot.box->setText(QString::fromStdWString(row.strLabel));
    slot.box->show();
    // A row with nParamCount 1 shows only the first number; 2 or more shows both.
    slot.first->setVisible(row.nParamCount > 0);
    slot.last->setVisible(row.nParamCount > 1);
  }
  // Applies the direction rules: when sending, report controls stay disabled, and so does each
  // table box whose file is missing.
  SetChoicesEnabled(true);
}

void CSendrixDlg::FillPortList() {
  // System ports plus any extra ports named in the ini file.
  m_ports = exchange::BuildPortList(exchange::SystemPortSources(exchange::ExtraPortsSetting(Context().strIniPath)));
  auto* list = ControlOf<QComboBox>(this, kPortList);
  // A QComboBox's default model is a QStandardItemModel, which lets an item be greyed.
  auto* model = qobject_cast<QStandardItemModel*>(list->model());
  // Exactly one item is added per port, in order, so a combo index is also an m_ports index for
  // OnPortChosen and ChosenSettings.
  for (const exchange::PortEntry& port : m_ports) {
    QString text = FromUtf8(port.strName);
    if (!port.strDevice.empty()) text += QStringLiteral("  (%1)").arg(FromUtf8(port.strDevice));
    if (!port.bAvailable) text += QStringLiteral("  - %1").arg(FromUtf8(port.strReason));
    list->addItem(text);
    // Listed greyed, but choosable, so that choosing it can say how to get access.
    if (!port.bAvailable)
      model->item(list->count() - 1)->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
  }
  const int portNo = Context().nPortNo;
  // An out-of-range saved port number falls back to the first item: nPortNo 5 with three ports
  // gives 0.
  list->setCurrentIndex(portNo >= 0 && portNo < list->count() ? portNo : 0);
}

int CSendrixDlg::UnsavedChanges(const exchange::TransferRow& row) const {
  // Asked now, not when the dialog opened: a receive in this dialog reloads
  // the object and drops its changes.
  const CEcrData* object = Context().pLibrary ? Context().pLibrary->GetEcrDataFromIndex(row.nDataIndex) : nullptr;
  // Without a library or a matching object, the count is 0 and nothing is asked.
  return object ? object->m_nChanges : 0;
}

bool CSendrixDlg::ConfirmUnsavedChanges(const exchange::TransferRow& row) {
  // Sending never asks; receiving asks only for a positive change count; true means go ahead.
  if (!Receiving() || UnsavedChanges(row) <= 0) return true;
  return EcrMessageBox(this, QString::fromWCharArray(kUnsavedQuestion), MsgButtons::OkCancel, MsgIcon::Question) ==
         MsgAnswer::Ok;
}

void CSendrixDlg::OnTableBoxClicked(int slot, bool checked) {
  // Unchecking never asks; a declined question unchecks the box again.
  if (checked && !ConfirmUnsavedChanges(m_rows[m_aTableRowOf[slot]])) m_aTableBoxes[slot]->setChecked(false);
}

void CSendrixDlg::OnCheckAll() { SetAllChecked(true); }
void CSendrixDlg::OnUnCheckAll() { SetAllChecked(false); }

void CSendrixDlg::SetAllChecked(bool checked) {
  for (int k = 0; k < exchange::kTableRowCount; ++k) {
    QCheckBox* box = m_aTableBoxes[k];
    // Skips unused slots and disabled boxes, such as those for missing files when sending.
    if (m_aTableRowOf[k] < 0 || !box->isEnabled()) continue;
    // Checking all asks for each object with unsaved changes too: the receive
    // would drop them without a word otherwise.
    box->setChecked(checked && (box->isChecked() || ConfirmUnsavedChanges(m_rows[m_aTableRowOf[k]])));
  }
  // Report boxes and the Z-report box are disabled when sending, so they are left alone then.
  if (!Receiving()) return;
  for (int r = 0; r < exchange::kReportRowCount; ++r)
    if (m_aReportRowOf[r] >= 0) m_aReportSlots[r].box->setChecked(checked);
  ControlOf<QCheckBox>(this, kZReportClear)->setChecked(checked);
}

void CSendrixDlg::OnPortChosen(int index) {
  // The choice is posted to the shell even for an unavailable port.
  Context().Post(new CSetPortEvent(index));
  // An index out of range, such as -1, returns right after posting.
  if (index < 0 || index >= static_cast<int>(m_ports.size()) || m_ports[index].bAvailable) return;
  const exchange::PortEntry& port = m_ports[index];
  // Port advice comes first; without it, "name: reason" is shown.
  EcrMessageBox(this, FromUtf8(port.strAdvice.empty() ? port.strName + ": " + port.strReason : port.strAdvice),
                MsgButtons::Ok, MsgIcon::Warning);
}

void CSendrixDlg::OnDetails() { ShowLogView(!m_bLogView); }

void CSendrixDlg::ShowLogView(bool show) {
  m_bLogView = show;
  ControlOf<QPlainTextEdit>(this, kLog)->setVisible(m_bLogView);
  ControlOf<CTransferAnimation>(this, kAnimation)->setVisible(!m_bLogView);
  SetTextAndCaption(ControlOf<QPushButton>(this, kDetails), m_bLogView ? CAPTION_SHOW_ANIMATION : CAPTION_SHOW_LOG,
                    m_bLogView ? L"<< Animation" : L"Details >>");
}

void CSendrixDlg::OnStart() {
  // The same button cancels during a run; m_bCancelled is set first so that ReadBackSent sees it.
  if (!m_bIdle) {
    m_bCancelled = true;
    m_run.Cancel();
    return;
  }
  // The boxes and numbers are copied into m_rows before they are validated.
  TakeChoices();
  if (exchange::FirstInvalidReportRow(m_rows) >= 0) {
    EcrMessageBox(this, Context().CaptionText(kWindowNumber, CAPTION_PARAMETER, L"The parameter is false"));
    return;
  }
  const bool anyChecked =
      std::any_of(m_rows.begin(), m_rows.end(), [](const exchange::TransferRow& row) { return row.bChecked; });
  // Verifies only when sending at least one checked row with Verify ticked.
  const bool verify = !Receiving() && anyChecked && ControlOf<QCheckBox>(this, kVerify)->isChecked();
  // MakeCheck has already shown why it failed.
  if (verify && !MakeCheck(exchange::CHECK_AFTER_SEND)) return;
  const int start = StartRun(ChosenSettings(), verify);
  if (start != exchange::RUN_STARTED) ShowStartFailure(start);
}

void CSendrixDlg::OnCompare() {
  TakeChoices();
  if (!MakeCheck(exchange::CHECK_BEFORE_SEND)) return;
  // Builds read-back settings from the chosen send settings; with bReadBackAfter false, StartRun
  // treats this run as the read-back itself.
  const int start = StartRun(m_pCheck->ReadBackSettings(ChosenSettings()), false);
  if (start != exchange::RUN_STARTED) ShowStartFailure(start);
}

bool CSendrixDlg::MakeCheck(exchange::SendCheckKind kind) {
  // Replaces any check left from before.
  m_pCheck = std::make_unique<exchange::CSendCheck>(kind);
  if (m_pCheck->Ready()) return true;
  m_pCheck.reset();
  EcrMessageBox(this, QString::fromUtf8(kNoScratchFolder), MsgButtons::Ok, MsgIcon::Warning);
  return false;
}

void CSendrixDlg::TakeChoices() {
  for (int k = 0; k < exchange::kTableRowCount; ++k)
    if (m_aTableRowOf[k] >= 0) m_rows[m_aTableRowOf[k]].bChecked = m_aTableBoxes[k]->isChecked();
  for (int r = 0; r < exchange::kReportRowCount; ++r) {
    if (m_aReportRowOf[r] < 0) continue;
    exchange::TransferRow& row = m_rows[m_aReportRowOf[r]];
    const ReportSlot& slot = m_aReportSlots[r];
    row.bChecked = slot.box->isChecked();
    // The validator caps each number at 0x7FFF.
    row.nFirst = slot.first->text().toInt();  // no number reads as 0
    row.nLast = slot.last->text().toInt();
  }
}

exchange::TransferSettings CSendrixDlg::ChosenSettings() {
  exchange::TransferSettings settings;
  settings.strProgram = platform::WideToUtf8(Context().strSendrix);
  const int port = ControlOf<QComboBox>(this, kPortList)->currentIndex();
  const bool listed = port >= 0 && port < static_cast<int>(m_ports.size());
  // "0" stands for no listed port, for instance an empty list whose current index is -1.
  settings.strPort = listed ? m_ports[port].strArgument : "0";
  settings.nBaudRate = Context().nBaudRate;
  settings.nDirection = m_nDirection;
  settings.strDataFolder = platform::WideToUtf8(Context().strDataPath);
  settings.bZReportClear = Receiving() && ControlOf<QCheckBox>(this, kZReportClear)->isChecked();
  // Taken here, on the dialog's thread, so the worker reads only m_keeping and never the context;
  // OnCompare passes through here too.
  TakeKeepingSettings(listed ? m_ports[port].strName : settings.strPort);
  return settings;
}

int CSendrixDlg::StartRun(const exchange::TransferSettings& first, bool bReadBackAfter) {
  // Resets the failure and cancel state that ReadBackSent checks later.
  m_nFirstFailure = platform::TR_DONE;
  m_bCancelled = false;
  // A comparison before a send is a read-back from the start.
  m_nReadBackStart = m_pCheck && !bReadBackAfter ? exchange::RUN_STARTED : kNoReadBack;
  const int start = m_run.Prepare(m_rows, first);
  if (start != exchange::RUN_STARTED) {
    // A run that never started drops the check with its scratch folder.
    m_pCheck.reset();
    return start;
  }
  if (m_worker.joinable()) m_worker.join();  // the thread of the last run, ended already
  SetRunning(true);
  try {
    // first is captured by value so the settings outlive this call.
    m_worker = std::thread([this, first, bReadBackAfter] {
      m_run.Execute();
      if (bReadBackAfter) ReadBackSent(first);
      // Queued to the dialog's thread after the run and any read-back have finished.
      QMetaObject::invokeMethod(this, &CSendrixDlg::OnRunEnded, Qt::QueuedConnection);
    });
  } catch (const std::system_error&) {
    // The prepared run still holds the lock: a cancelled run gives it up at once.
    m_run.Cancel();
    // The cancelled run is executed at once, on this thread.
    m_run.Execute();
    m_pCheck.reset();
    SetRunning(false);
    // The caller shows this failure.
    return exchange::RUN_NO_THREAD;
  }
  return exchange::RUN_STARTED;
}

void CSendrixDlg::ReadBackSent(const exchange::TransferSettings& send) {
  // Skipped after a cancel or after any item failure recorded by the itemFinished callback.
  if (m_bCancelled || m_nFirstFailure != platform::TR_DONE) return;
  // Written on the worker; FinishCheck reads it only after OnRunEnded has joined this thread,
  // which makes the write visible.
  m_nReadBackStart = m_run.Prepare(m_rows, m_pCheck->ReadBackSettings(send));
  if (m_nReadBackStart != exchange::RUN_STARTED) return;
  // Preparing drops a cancel that came before it: the user's stays.
  if (m_bCancelled) m_run.Cancel();
  m_run.Execute();
}

void CSendrixDlg::ShowStartFailure(int start) {
  const std::string text = exchange::StartFailureText(start);
  const QString fallback = FromUtf8(text);
  // Codes from RUN_IN_PROGRESS to RUN_NO_THREAD get a numbered caption, with the library's text as
  // fallback; other codes show the library's text directly.
  const bool numbered = start >= exchange::RUN_IN_PROGRESS && start <= exchange::RUN_NO_THREAD;
  EcrMessageBox(this,
                numbered ? Context().CaptionText(kWindowNumber, CAPTION_FIRST_START_FAILURE + start - 1,
                                                 fallback.toStdWString().c_str())
                         : fallback,
                MsgButtons::Ok, MsgIcon::Warning);
}

void CSendrixDlg::SetRunning(bool running) {
  m_bIdle = !running;
  SetStartCaption();
  SetChoicesEnabled(!running);
  auto* animation = ControlOf<CTransferAnimation>(this, kAnimation);
  if (running) {
    animation->Play(QString::fromStdWString(Receiving() ? Context().strSAnime : Context().strRAnime));
    animation->setVisible(!m_bLogView);
    // Each run starts with an empty log.
    ControlOf<QPlainTextEdit>(this, kLog)->clear();
    ControlOf<QPushButton>(this, kDetails)->show();
  } else {
    animation->Stop();
    // The counter and file bar are cleared once the run is over.
    ControlOf<QLabel>(this, kProgressText)->clear();
    ControlOf<QProgressBar>(this, kFileProgress)->hide();
  }
}

void CSendrixDlg::SetStartCaption() {
  auto* start = ControlOf<QPushButton>(this, kStart);
  if (!m_bIdle)
    SetTextAndCaption(start, CAPTION_CANCEL, L"Cancel");
  else if (Receiving())
    SetTextAndCaption(start, CAPTION_RECEIVE, L"Receive");
  else
    SetTextAndCaption(start, CAPTION_SEND, L"Send");
}

// What the user chooses stays as it is during a run; afterwards only what
// the direction allows comes back.
void CSendrixDlg::SetChoicesEnabled(bool enabled) {
  for (const CControlDef& def : {kPortList, kClose, kCheckAll, kUnCheckAll, kVerify, kCompare})
    FindControl(this, def.id)->setEnabled(enabled);
  for (int k = 0; k < exchange::kTableRowCount; ++k)
    if (m_aTableRowOf[k] >= 0)
      m_aTableBoxes[k]->setEnabled(enabled && (Receiving() || m_rows[m_aTableRowOf[k]].bFileExists));
  const bool reportsEnabled = enabled && Receiving();
  for (int r = 0; r < exchange::kReportRowCount; ++r) {
    const ReportSlot& slot = m_aReportSlots[r];
    for (QWidget* control : std::initializer_list<QWidget*>{slot.box, slot.first, slot.last})
      control->setEnabled(reportsEnabled);
  }
  ControlOf<QCheckBox>(this, kZReportClear)->setEnabled(reportsEnabled);
}

void CSendrixDlg::OnRunEnded() {
  // The worker queued this call as its last step, so the join returns promptly.
  if (m_worker.joinable()) m_worker.join();
  SetRunning(false);
  if (m_pCheck) FinishCheck();
  // A keeping failure recorded during the receive is reported only now, on the dialog's thread.
  if (!m_keeping.strFailure.empty())
    EcrMessageBox(this, FromUtf8(m_keeping.strFailure + ".\nThe file was left as it was and the receive stopped."),
                  MsgButtons::Ok, MsgIcon::Warning);
}

void CSendrixDlg::FinishCheck() {
  const std::unique_ptr<exchange::CSendCheck> check = std::move(m_pCheck);  // its scratch folder goes at the end
  if (m_nReadBackStart == kNoReadBack) return;  // the send did not go through: its failure was shown
  // The read-back could not be prepared; its start code is shown.
  if (m_nReadBackStart != exchange::RUN_STARTED) {
    ShowStartFailure(m_nReadBackStart);
    return;
  }
  // Switches to the log so the comparison lines are visible.
  ShowLogView(true);
  // A file whose read-back failed is missing from the scratch folder and
  // shows as not read back; the others are compared all the same.
  if (!Context().pLibrary) return;
  const std::vector<exchange::FileCheck> files = check->Compare(*Context().pLibrary, m_rows, Context().strDataPath);
  for (const exchange::FileCheck& file : files)
    if (!LogFileCheck(*check, file)) return;
  // Only a verify with no failed files adds the OK line; a compare before sending logs just the
  // per-file lines.
  if (check->Kind() == exchange::CHECK_AFTER_SEND && exchange::CountFailed(files) == 0)
    AppendLog(FromUtf8(std::string(check->Label()) + ": OK"));
}

bool CSendrixDlg::LogFileCheck(const exchange::CSendCheck& check, const exchange::FileCheck& file) {
  for (const std::string& line : exchange::FileCheckLines(file, check.Label(), exchange::LINES_READABLE))
    AppendLog(FromUtf8(line));
  // A compare before sending never asks, and neither does a file that matched.
  if (check.Kind() == exchange::CHECK_BEFORE_SEND || file.nOutcome == exchange::FileCheck::SAME) return true;
  return EcrMessageBox(this, FromUtf8(exchange::VerifyQuestionText(file.strFile)), MsgButtons::YesNo,
                       MsgIcon::Question) == MsgAnswer::Yes;
}

void CSendrixDlg::TakeKeepingSettings(const std::string& port) {
  m_keeping.strDataFolder = Context().strDataPath;
  m_keeping.strIniPath = Context().strIniPath;
  m_keeping.strPort = platform::Utf8ToWide(port);
  // Clears what the last run left, including its failure.
  m_keeping.fileOfIndex.clear();
  m_keeping.strFailure.clear();
  for (const exchange::TransferRow& row : m_rows) {
    const CEcrData* object =
        row.bReport || !Context().pLibrary ? nullptr : Context().pLibrary->GetEcrDataFromIndex(row.nDataIndex);
    // Report rows and rows without an object get no entry.
    if (object) m_keeping.fileOfIndex[row.nDataIndex] = object->m_strFile;
  }
}

std::string CSendrixDlg::KeepBeforeReceiving(const exchange::TransferRow& row) {
  // Sending keeps nothing.
  if (!Receiving()) return std::string();
  const auto file = m_keeping.fileOfIndex.find(row.nDataIndex);
  // A row with no known register file passes an empty name.
  const std::wstring registerFile = file == m_keeping.fileOfIndex.end() ? std::wstring() : file->second;
  // Each file named for this row and the current time is kept in turn.
  for (const std::wstring& name : exchange::FilesReplacedByReceive(row, registerFile, std::time(nullptr))) {
    m_keeping.strFailure = KeepVersionOf(m_keeping.strIniPath, platform::JoinPath(m_keeping.strDataFolder, name),
                                         L"receive", m_keeping.strPort);
    // The first failure is stored for OnRunEnded, and the non-empty line returned keeps the item
    // from starting.
    if (!m_keeping.strFailure.empty())
      return "[Stop ]: " + row.strListName + " not received: " + m_keeping.strFailure;
  }
  return std::string();
}

void CSendrixDlg::reject() {
  // Ignored while a run goes on.
  if (m_bIdle) CEcrDialog::reject();
}

exchange::TransferRunCallbacks CSendrixDlg::RunCallbacks() {
  exchange::TransferRunCallbacks callbacks;
  // log, itemStarted, progress and itemFinished queue their work and return at once; keepGoing
  // blocks, and beforeItem runs on the worker itself.
  callbacks.log = [this](const std::string& line) {
    QMetaObject::invokeMethod(
        this, [this, text = FromUtf8(line)] { AppendLog(text); }, Qt::QueuedConnection);
  };
  callbacks.itemStarted = [this](int counter, const exchange::TransferRow&) {
    QMetaObject::invokeMethod(
        this, [this, counter] { OnItemStarted(counter); }, Qt::QueuedConnection);
  };
  callbacks.progress = [this](long done, long total) {
    QMetaObject::invokeMethod(
        this, [this, done, total] { OnProgress(done, total); }, Qt::QueuedConnection);
  };
  callbacks.itemFinished = [this](const exchange::TransferRow& row, const exchange::ItemOutcome& outcome) {
    uint32_t none = platform::TR_DONE;
    // Only the change away from TR_DONE succeeds, so the first failure sticks: results 5 then 7
    // leave 5.
    if (outcome.nResult != platform::TR_DONE) m_nFirstFailure.compare_exchange_strong(none, outcome.nResult);
    QMetaObject::invokeMethod(
        this, [this, row, outcome] { OnItemFinished(row, outcome); }, Qt::QueuedConnection);
  };
  callbacks.keepGoing = [this](uint32_t result) { return AskKeepGoing(result); };
  callbacks.beforeItem = [this](const exchange::TransferRow& row) { return KeepBeforeReceiving(row); };
  return callbacks;
}

bool CSendrixDlg::AskKeepGoing(uint32_t result) {
  // m_nAnswer is reset under the lock; the queued question sets it under the same mutex, and wait
  // releases the lock while it sleeps.
  std::unique_lock<std::mutex> lock(m_answerMutex);
  m_nAnswer = -1;
  QMetaObject::invokeMethod(
      this,
      [this, result] {
        const bool goOn = KeepGoingQuestion(result);
        {
          std::lock_guard<std::mutex> answered(m_answerMutex);
          m_nAnswer = goOn ? 1 : 0;
        }
        m_answerReady.notify_all();
      },
      Qt::QueuedConnection);
  m_answerReady.wait(lock, [this] { return m_nAnswer >= 0 || m_bClosing; });
  // A dialog being closed yields false even after a Yes.
  return m_nAnswer == 1 && !m_bClosing;
}

bool CSendrixDlg::KeepGoingQuestion(uint32_t result) {
  // A caption numbered by the result code explains that code; otherwise the
  // code itself is shown.
  const S_ECR_CAP* caption = Context().Caption(kWindowNumber, static_cast<int32_t>(result));
  // A caption exists here, so an empty fallback is enough.
  const QString text = caption ? Context().CaptionText(kWindowNumber, static_cast<int32_t>(result), L"")
                               : FromUtf8(exchange::FailureQuestionText(result));
  return EcrMessageBox(this, text, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
}

void CSendrixDlg::AppendLog(const QString& line) {
  auto* log = ControlOf<QPlainTextEdit>(this, kLog);
  log->appendPlainText(line);
  // Keeps the newest line in view.
  log->verticalScrollBar()->setValue(log->verticalScrollBar()->maximum());
}

void CSendrixDlg::OnItemStarted(int counter) {
  // The counter is shown as text, and the bar restarts empty for the new item.
  ControlOf<QLabel>(this, kProgressText)->setText(QString::number(counter));
  auto* bytes = ControlOf<QProgressBar>(this, kFileProgress);
  bytes->setRange(0, 1);
  bytes->setValue(0);
  bytes->show();
}

void CSendrixDlg::OnProgress(long done, long total) {
  auto* bytes = ControlOf<QProgressBar>(this, kFileProgress);
  // A receive knows no total before its end (the program counts what came so
  // far as both): the bar shows that data moves.
  if (total <= done) {
    bytes->setRange(0, 0);
    return;
  }
  // A progress bar counts in int: huge counts are shown in thousands.
  const long scale = total > 0x7FFFFFFFL ? 1000 : 1;
  bytes->setRange(0, static_cast<int>(total / scale));
  bytes->setValue(static_cast<int>(done / scale));
}

void CSendrixDlg::OnItemFinished(const exchange::TransferRow& row, const exchange::ItemOutcome& outcome) {
  // Even a failed or cancelled receive may have changed what the folder shows.
  if (Receiving() && outcome.bStarted) Context().Post(new CReloadDataEvent(CReloadDataEvent::ByIndex, row.nDataIndex));
}
