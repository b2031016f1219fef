#pragma once

#include <QProxyStyle>

// The board's style with its standard icons read only when one is drawn. Qt reads a standard
// icon as it is asked for, and the menu bar asks for its overflow button's icon as it is made;
// reading it asks every image plugin installed whether it reads the file, which loads them
// all, with their libraries, before the board's first frame. The icons themselves are the
// base style's, drawn as it draws them.
class UnreadIconsStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override;
};
