#include "app/application_setup.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

void setUpApplication(QApplication& app)
{
    // The classic style paints a button face as one flat colour, so the pink number buttons
    // are pink and not a gradient.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        app.setStyle(style);
    app.setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    app.setApplicationName(QStringLiteral("triviada"));
    // Lets the desktop match the window to its menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.triviada.Triviada"));
}
