/*
 * Edits one caption of one window through a modal dialog. The constructor builds the controls into
 * a grid and then fills them from the screen context's captions, falling back to a default font
 * when the caption does not exist yet. The Font button opens QFontDialog on the style nearest the
 * current font and keeps the result as the caption's S_LOGFONT. Update builds a record from the
 * controls and hands it to the context's caption manager. Close posts a refresh event to the owner
 * only after a successful Update, while the numbers are locked, and only if the owner still
 * exists.
 */
#include "main_tool/captions/CaptionEditer.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <cstdlib>
#include <limits>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "main_tool/widgets/CaptionFont.h"
#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/UmEvents.h"

namespace {

// The font dialog picks its style by name, and without one it falls on the
// family's first style, which may be an oblique one. Name the style of the
// family on screen that has the font's slant and is nearest its weight and
// width (the font database's italic flag misses oblique styles: ask the
// style's font instead).
int StretchOf(const QFont& font) { return font.stretch() > 0 ? font.stretch() : QFont::Unstretched; }

// The family falls back to the one QFontInfo resolves when the database does not list the
// requested one. Each style is tried at the font's point size, or at 12 when the font has none.
// The first style with the least distance wins, and if no style matches the slant, the font is
// returned with no style name set.
QFont WithMatchingStyle(const QFont& font) {
  QFont start(font);
  const QString family = QFontDatabase::hasFamily(font.family()) ? font.family() : QFontInfo(font).family();
  start.setFamily(family);
  QString nearest;
  int nearestDistance = std::numeric_limits<int>::max();
  for (const QString& style : QFontDatabase::styles(family)) {
    const QFont candidate = QFontDatabase::font(family, style, font.pointSize() > 0 ? font.pointSize() : 12);
    // Any non-normal style counts as slanted, so oblique styles match an italic font as well as
    // italic ones.
    if ((candidate.style() != QFont::StyleNormal) != font.italic()) continue;
    // Weight and stretch differences are summed; for example, weights 700 and 600 at equal stretch
    // give a distance of 100.
    const int distance = std::abs(candidate.weight() - font.weight()) + std::abs(StretchOf(candidate) - StretchOf(font));
    if (distance < nearestDistance) {
      nearest = style;
      nearestDistance = distance;
    }
  }
  if (!nearest.isEmpty()) start.setStyleName(nearest);
  return start;
}

// The font of a caption that does not exist yet.
S_LOGFONT DefaultCaptionFont() {
  // Height 12 and the "MS UI Gothic" face with a Swiss family; the other fields keep S_LOGFONT's
  // defaults.
  S_LOGFONT logFont;
  logFont.lfHeight = 12;
  logFont.lfPitchAndFamily = FF_SWISS;
  SetFaceName(logFont, QStringLiteral("MS UI Gothic"));
  return logFont;
}

}  // namespace

// BuildControls must run before LoadCaption, which writes into the controls it creates.
CCaptionEditer::CCaptionEditer(const CScreenContext& context, int32_t windowNumber, int32_t captionNumber,
                               QWidget* owner)
    : QDialog(owner),
      m_context(context),
      m_pOwner(owner),
      m_nWindowNumber(windowNumber),
      m_nCaptionNumber(captionNumber) {
  setWindowTitle(QStringLiteral("Caption Editer"));
  BuildControls();
  LoadCaption();
}

void CCaptionEditer::BuildControls() {
  m_pWndNo = PlaceControl<QLineEdit>(this, kWndNo);
  m_pCaptionNo = PlaceControl<QLineEdit>(this, kCaptionNo);
  m_pWndComment = PlaceControl<QLabel>(this, kWndComment);
  m_pCaption = PlaceControl<QLineEdit>(this, kCaption);
  auto* font = PlaceControl<QPushButton>(this, kFont);
  // Without auto-default, Enter presses Close, the default button, rather than whichever push
  // button last had focus.
  font->setAutoDefault(false);
  m_pToolTip = PlaceControl<QCheckBox>(this, kToolTip);
  m_pToolTipText = PlaceControl<QPlainTextEdit>(this, kToolTipText);
  // Tab moves focus on instead of inserting a tab into the tool tip text.
  m_pToolTipText->setTabChangesFocus(true);
  m_pToolTipText->setFixedHeight(64);
  m_pPreview = PlaceControl<QLabel>(this, kPreview);
  m_pPreview->setFrameShape(QFrame::StyledPanel);
  m_pPreview->setMinimumHeight(56);
  m_pPreview->setAlignment(Qt::AlignCenter);
  auto* update = PlaceControl<QPushButton>(this, kUpdate);
  update->setAutoDefault(false);
  auto* close = PlaceControl<QPushButton>(this, kClose);
  close->setDefault(true);

  auto* numbers = new QHBoxLayout;
  numbers->addWidget(PlaceControl<QLabel>(this, kWndNoLabel));
  numbers->addWidget(m_pWndNo);
  numbers->addSpacing(12);
  numbers->addWidget(PlaceControl<QLabel>(this, kCaptionNoLabel));
  numbers->addWidget(m_pCaptionNo);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(update);
  buttons->addWidget(close);

  auto* grid = new QGridLayout(this);
  grid->addLayout(numbers, 0, 0, 1, 3);
  grid->addWidget(m_pWndComment, 1, 0, 1, 3);
  grid->addWidget(PlaceControl<QLabel>(this, kCaptionLabel), 2, 0);
  grid->addWidget(m_pCaption, 2, 1);
  grid->addWidget(font, 2, 2);
  grid->addWidget(m_pToolTip, 3, 0, Qt::AlignTop);
  grid->addWidget(m_pToolTipText, 3, 1, 1, 2);
  grid->addWidget(m_pPreview, 4, 0, 1, 3);
  grid->addLayout(buttons, 5, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  setMinimumWidth(420);

  // The preview follows the typed text live; its font changes only through SetPreviewFont.
  connect(m_pCaption, &QLineEdit::textChanged, m_pPreview, &QLabel::setText);
  connect(font, &QPushButton::clicked, this, &CCaptionEditer::OnFont);
  connect(m_pToolTip, &QCheckBox::clicked, this, &CCaptionEditer::OnToolTip);
  connect(update, &QPushButton::clicked, this, &CCaptionEditer::OnUpdate);
  connect(close, &QPushButton::clicked, this, &CCaptionEditer::OnClose);
}

void CCaptionEditer::LoadCaption() {
  // The window number is shown in hex as unsigned, so −1 reads "ffffffff"; OnUpdate parses it back
  // in base 16.
  m_pWndNo->setText(QString::number(static_cast<uint32_t>(m_nWindowNumber), 16));
  m_pCaptionNo->setText(QString::number(m_nCaptionNumber));
  // The tool tip starts checked, and only an existing caption with nToolTip 0 clears it.
  m_pToolTip->setChecked(true);

  const S_ECR_CAP* windowName = m_context.Caption(m_nWindowNumber, 0);
  // Caption 0 of a window serves as the window's name.
  m_pWndComment->setText(windowName ? CaptionToDisplay(windowName->text) : QStringLiteral("Unknown Window"));

  const S_ECR_CAP* caption = m_context.Caption(m_nWindowNumber, m_nCaptionNumber);
  if (caption) {
    m_logFont = caption->font;
    // The caption box holds one line; line breaks are kept as written in the file.
    m_pCaption->setText(QString::fromStdWString(caption->text).replace(QLatin1String("\r\n"), QLatin1String("\\n")));
    m_pToolTipText->setPlainText(CaptionToDisplay(caption->toolTip));
    // An unused tool tip keeps its text but is locked until the box is checked again.
    if (!caption->nToolTip) {
      m_pToolTip->setChecked(false);
      m_pToolTipText->setReadOnly(true);
    }
  } else {
    m_logFont = DefaultCaptionFont();
  }
  SetPreviewFont(m_logFont);
  m_pWndNo->setReadOnly(m_bNumbersLocked);
  m_pCaptionNo->setReadOnly(m_bNumbersLocked);
}

void CCaptionEditer::SetPreviewFont(const S_LOGFONT& logFont) { m_pPreview->setFont(FontFromLogFont(logFont)); }

void CCaptionEditer::OnFont() {
  bool confirmed = false;
  // Cancelling leaves m_logFont and the preview as they were.
  const QFont chosen = QFontDialog::getFont(&confirmed, WithMatchingStyle(FontFromLogFont(m_logFont)), this);
  if (!confirmed) return;
  m_logFont = LogFontFromFont(chosen, m_logFont);
  SetPreviewFont(m_logFont);
}

void CCaptionEditer::OnToolTip() { m_pToolTipText->setReadOnly(!m_pToolTip->isChecked()); }

void CCaptionEditer::OnUpdate() {
  bool ok = false;
  // An unparsable number or window 0 ends the update without storing anything or marking a change.
  const int32_t window = static_cast<int32_t>(m_pWndNo->text().toUInt(&ok, 16));
  if (!ok || window == 0) return;
  // toInt yields 0 for text that is no number, so such text addresses caption 0.
  const int32_t caption = m_pCaptionNo->text().toInt();
  CCaptionManagerBase* manager = m_context.pCaptions;
  if (!manager) return;
  S_ECR_CAP record;
  record.font = m_logFont;
  // The typed two-character "\n" becomes a real newline before the text is converted back to the
  // caption's form.
  record.text = DisplayToCaption(m_pCaption->text().replace(QLatin1String("\\n"), QLatin1String("\n")));
  record.nToolTip = m_pToolTip->isChecked() ? 1 : 0;
  record.toolTip = DisplayToCaption(m_pToolTipText->toPlainText());
  manager->SetCaption(window, caption, &record);
  // Set only once SetCaption has been called; Close reads this flag to decide whether to post the
  // refresh event.
  m_bChanged = 1;
}

void CCaptionEditer::OnClose() {
  if (m_bChanged && m_bNumbersLocked && m_pOwner)
    QCoreApplication::postEvent(m_pOwner, new CRefreshWindowEvent(m_context));
  accept();
}
