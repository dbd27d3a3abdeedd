// The picture frame of the logo screens: white, with a picture drawn at its
// top-left corner in the picture's own size. The viewer's frame draws a red
// cross when there is nothing to show.
#pragma once

#include <QImage>
#include <QWidget>

class CLogoFrame : public QWidget {
  Q_OBJECT
 public:
  enum class Empty { White, RedCross };

  CLogoFrame(Empty whenEmpty, QWidget* parent);

  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return m_picture; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Empty m_whenEmpty;
  QImage m_picture;
};
