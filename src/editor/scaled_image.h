#pragma once

#include <QImage>
#include <QWidget>

namespace editor {

// An image drawn as large as fits, never larger than itself, keeping its proportions.
class ScaledImage : public QWidget {
  public:
    explicit ScaledImage(QWidget* parent = nullptr);
    void setImage(QImage image);
    const QImage& image() const { return image_; }

    QSize sizeHint() const override { return image_.size(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage image_;
};

} // namespace editor
