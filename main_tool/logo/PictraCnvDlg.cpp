#include "main_tool/logo/PictraCnvDlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include "main_tool/logo/LogoEvents.h"
#include "main_tool/widgets/ControlId.h"

namespace {

constexpr int kTemplateWidth = 300;
constexpr int kTemplateHeight = 130;
constexpr int kBusyBarHeight = 18;
// Where the system cannot say when a child ends, it is asked this often.
constexpr int kEndPollMs = 20;

constexpr int32_t kTitleCaption = 1;

}  // namespace

CPictraCnvDlg::CPictraCnvDlg(const CScreenContext& context, CLogoConversion& conversion,
                             const LogoConversionRequest& request, QWidget* owner)
    : CEcrDialog(context, kTemplateId, kWindowNumber, owner), m_conversion(conversion) {
  BuildControls();
  SetTemplateSize(kTemplateWidth, kTemplateHeight);
  setWindowTitle(QString::fromUtf8("ロゴ変換"));
  BindCaption(this, kTitleCaption);
  BindCaption(kConverting);
  BindCaption(kCancel);
  if (!m_conversion.Start(request)) {
    QCoreApplication::postEvent(this, new CLogoConvertDoneEvent);
    return;
  }
  StartAnimation();
  WatchConverter();
}

void CPictraCnvDlg::BuildControls() {
  PlaceControl<QLabel>(this, kConverting);
  connect(PlaceControl<QPushButton>(this, kCancel), &QPushButton::clicked, this, [this] { m_conversion.Cancel(); });
}

// The configured animation when Qt can play it, else a busy bar.
void CPictraCnvDlg::StartAnimation() {
  m_pMovie = new QMovie(QString::fromStdWString(Context().strLogoAnim), QByteArray(), this);
  if (m_pMovie->isValid()) {
    auto* player = PlaceControl<QLabel>(this, kAnimation);
    player->setAlignment(Qt::AlignCenter);
    player->setMovie(m_pMovie);
    m_pMovie->start();
    player->show();
    return;
  }
  auto* busy = PlaceControl<QProgressBar>(this, kAnimation);
  const int margin = (kAnimation.rect.height() - kBusyBarHeight) / 2;
  busy->setGeometry(kAnimation.rect.adjusted(0, margin, 0, -margin));
  busy->setRange(0, 0);
  busy->show();
}

void CPictraCnvDlg::WatchConverter() {
  if (m_conversion.EndDescriptor() >= 0) {
    m_pEndNotifier = new QSocketNotifier(m_conversion.EndDescriptor(), QSocketNotifier::Read, this);
    connect(m_pEndNotifier, &QSocketNotifier::activated, this, &CPictraCnvDlg::OnConverterSignal);
  } else {
    m_pEndPoll = new QTimer(this);
    connect(m_pEndPoll, &QTimer::timeout, this, &CPictraCnvDlg::OnConverterSignal);
    m_pEndPoll->start(kEndPollMs);
  }
}

void CPictraCnvDlg::OnConverterSignal() {
  // The end descriptor closes with the finished child: it is not watched meanwhile.
  if (m_pEndNotifier) m_pEndNotifier->setEnabled(false);
  if (m_conversion.TryFinish()) {
    if (m_pEndPoll) m_pEndPoll->stop();
    QCoreApplication::postEvent(this, new CLogoConvertDoneEvent);
  } else if (m_pEndNotifier) {
    m_pEndNotifier->setEnabled(true);
  }
}

// Esc and the close box cancel like the button: the converter is asked to
// stop and the dialog waits for it.
void CPictraCnvDlg::reject() { m_conversion.Cancel(); }

bool CPictraCnvDlg::event(QEvent* event) {
  if (!UmEventCast<CLogoConvertDoneEvent>(event)) return CEcrDialog::event(event);
  if (m_pMovie) m_pMovie->stop();
  accept();
  return true;
}
