// The animation of the transfer dialog: the configured file played over and
// over while a transfer runs when Qt can play it (a GIF), otherwise a busy
// bar, since the register tools' .avi files have no player here.
#pragma once

#include <QWidget>

class QLabel;
class QMovie;
class QProgressBar;

class CTransferAnimation : public QWidget {
  Q_OBJECT
 public:
  explicit CTransferAnimation(QWidget* parent);

  // Opens the file and starts playing; the busy bar when it cannot be played.
  void Play(const QString& file);
  // Stops, closes the file and leaves the control empty.
  void Stop();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* m_pPicture;
  QMovie* m_pMovie = nullptr;
  QProgressBar* m_pBusy;
};
