#include "app/application_setup.h"

#include "app/unread_icons_style.h"
#include "board/built_in_image.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyleFactory>

void setUpApplication(QApplication& app)
{
    // The classic style paints a button face as one flat colour, so the pink number buttons
    // are pink and not a gradient.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        app.setStyle(new UnreadIconsStyle(style));
    app.setWindowIcon(QIcon(QPixmap::fromImage(builtInImage(":/icon.png", "png"))));
    app.setApplicationName(QStringLiteral("triviada"));
    // Lets the desktop match the window to its menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.triviada.Triviada"));
}
