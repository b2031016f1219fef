#include "app/fatal_error.h"

#include "app/application_setup.h"
#include "files/warning.h"

#include <QApplication>
#include <QMessageBox>

#include <optional>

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
    files::warn(message);
    if (displayAvailable()) {
        // The board's own application when the fault is found after it has started.
        std::optional<QApplication> own;
        if (!QApplication::instance()) {
            own.emplace(argc, argv);
            setUpApplication(*own);
        }
        QMessageBox box(QMessageBox::Critical, QStringLiteral("ТРИВИАДА: ошибка"), message,
                        QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    return 1;
}
