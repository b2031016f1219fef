/*
 * Drives a real console through Qt's own mouse events and reads its widgets back by object name.
 * Each lookup searches the window afresh, and a name that matches nothing aborts the run.
 */
#include "console_driver.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

ConsoleDriver::ConsoleDriver(Form1& board, HostActions actions)
    : console_(board, std::move(actions))
{
    console_.show();
    if (!QTest::qWaitForWindowExposed(&console_))
        qFatal("the host console was not shown");
}

QPushButton* ConsoleDriver::button(const char* name)
{
    auto* found = console_.findChild<QPushButton*>(QString::fromUtf8(name));
    if (!found)
        qFatal("the console has no button %s", name);
    return found;
}

void ConsoleDriver::click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }

QString ConsoleDriver::text(const char* name)
{
    const QString objectName = QString::fromUtf8(name);
    // Labels are tried before text boxes. An empty text is returned as it is; only a missing
    // widget is fatal.
    if (auto* label = console_.findChild<QLabel*>(objectName))
        return label->text();
    if (auto* box = console_.findChild<QPlainTextEdit*>(objectName))
        return box->toPlainText();
    qFatal("the console shows nothing named %s", name);
}
