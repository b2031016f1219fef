/*
 * Shows the editor's message boxes and its file chooser, each holding the caller until the host
 * has chosen.
 */
#include "editor/host_dialogs.h"

#include <QFileDialog>
#include <QPushButton>

#include <vector>

namespace editor {

QString editorTitle() { return QStringLiteral("Подготовка вопросов"); }

int askHost(QWidget* parent, QMessageBox::Icon icon, const QString& text,
            std::initializer_list<std::pair<const char*, QMessageBox::ButtonRole>> buttons)
{
    QMessageBox box(icon, editorTitle(), text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    std::vector<QAbstractButton*> made;
    for (const auto& [name, role] : buttons) {
        QPushButton* button = box.addButton(QString::fromUtf8(name), role);
        button->setAccessibleName(QString::fromUtf8(name).remove(QLatin1Char('&')));
        made.push_back(button);
        // The order of the list matters: the first button is the one Enter presses by default, the
        // last is the answer when none was clicked.
        if (made.size() == 1)
            box.setDefaultButton(button);
    }
    box.exec();
    for (std::size_t n = 0; n < made.size(); ++n)
        if (box.clickedButton() == made[n])
            return int(n);
    // Reached when the box reports none of these buttons as clicked: with three buttons the answer
    // is then 2.
    return int(made.size()) - 1;
}

QString chooseFile(QWidget* parent, const QString& title, const QString& folder,
                   const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

} // namespace editor
