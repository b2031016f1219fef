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

    // The width it asks for; the image's own when none is given.
    void setHintWidth(int width);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage image_;
    int hintWidth_ = 0;
};

} // namespace editor
