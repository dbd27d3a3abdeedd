/*
 * Shows a file's animation on a label, or an indeterminate busy bar when Qt cannot play the file;
 * both children start hidden. Play always calls Stop first, so at most one movie exists and at
 * most one child is shown.
 */
#include "main_tool/front_ends/TransferAnimation.h"

#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QResizeEvent>

CTransferAnimation::CTransferAnimation(QWidget* parent)
    : QWidget(parent), m_pPicture(new QLabel(this)), m_pBusy(new QProgressBar(this)) {
  m_pPicture->setAlignment(Qt::AlignCenter);
  // A range of 0 to 0 makes the bar show busy motion instead of a percentage.
  m_pBusy->setRange(0, 0);
  m_pBusy->setTextVisible(false);
  m_pPicture->hide();
  m_pBusy->hide();
}

void CTransferAnimation::Play(const QString& file) {
  Stop();
  m_pMovie = new QMovie(file, QByteArray(), this);
  if (m_pMovie->isValid()) {
    m_pPicture->setMovie(m_pMovie);
    m_pPicture->show();
    // Played over and over, whatever loop count the file itself gives.
    connect(m_pMovie, &QMovie::finished, m_pMovie, &QMovie::start);
    m_pMovie->start();
  } else {
    delete m_pMovie;
    m_pMovie = nullptr;
    m_pBusy->show();
  }
}

void CTransferAnimation::Stop() {
  if (m_pMovie) {
    m_pMovie->stop();
    // The label lets go of the movie before it is deleted.
    m_pPicture->setMovie(nullptr);
    delete m_pMovie;
    m_pMovie = nullptr;
  }
  m_pPicture->hide();
  m_pBusy->hide();
}

void CTransferAnimation::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_pPicture->setGeometry(rect());
  m_pBusy->setGeometry(0, (height() - 20) / 2, width(), 20);
}
