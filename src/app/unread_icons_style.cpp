#include "app/unread_icons_style.h"

#include <QIconEngine>
#include <QPointer>
#include <QStyle>
#include <QWidget>

namespace {

// Stands for the base style's icon until it is first needed, then asks the style for it.
class UnreadIcon : public QIconEngine {
  public:
    UnreadIcon(const QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
        : style_(const_cast<QStyle*>(style)), which_(which), widget_(const_cast<QWidget*>(widget))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QIconEngine* clone() const override { return new UnreadIcon(*this); }

  private:
    const QIcon& icon()
    {
        if (!read_ && style_)
            icon_ = style_->standardIcon(which_, nullptr, widget_);
        read_ = true;
        return icon_;
    }

    // Guarded, as the icon may outlive both; only read through.
    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    QPointer<QWidget> widget_;
    bool read_ = false;
    QIcon icon_;
};

} // namespace

QIcon UnreadIconsStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                     const QWidget* widget) const
{
    // Asked with an option, the icon may depend on it, and the option lives no longer than
    // this call: read at once.
    if (option)
        return QProxyStyle::standardIcon(which, option, widget);
    return QIcon(new UnreadIcon(baseStyle(), which, widget));
}
