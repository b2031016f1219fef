#include "app/fatal_error.h"

#include "app/application_setup.h"
#include "app/console.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// A message box needs a screen that a person looks at; the offscreen and minimal platforms
// have none, and without a display server there is nothing to connect to.
bool displayAvailable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

} // namespace

int reportFatalStartupError(const QString& message, int argc, char** argv)
{
    writeText(stderr, QStringLiteral("ТРИВИАДА: %1\n").arg(message));
    if (displayAvailable()) {
        QApplication app(argc, argv);
        setUpApplication(app);
        QMessageBox box(QMessageBox::Critical, QStringLiteral("ТРИВИАДА: ошибка"), message,
                        QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    return 1;
}
