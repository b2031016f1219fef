#include "editor/host_dialogs.h"

#include <QFileDialog>
#include <QPushButton>

#include <vector>

namespace editor {

QString editorTitle() { return QStringLiteral("Подготовка вопросов"); }

Choice askHost(QWidget* parent, QMessageBox::Icon icon, const QString& text,
               std::initializer_list<std::pair<Choice, QMessageBox::ButtonRole>> choices)
{
    QMessageBox box(icon, editorTitle(), text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    std::vector<std::pair<QAbstractButton*, Choice>> made;
    for (const auto& [choice, role] : choices) {
        const QString name = QString::fromUtf8(choiceName(choice));
        QPushButton* button = box.addButton(name, role);
        button->setAccessibleName(QString(name).remove(QLatin1Char('&')));
        made.emplace_back(button, choice);
        if (made.size() == 1)
            box.setDefaultButton(button);
    }
    box.exec();
    for (const auto& [button, choice] : made)
        if (box.clickedButton() == button)
            return choice;
    return made.back().second;
}

QString chooseFile(QWidget* parent, const QString& title, const QString& folder,
                   const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

QString chooseFileToSave(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, suggested, filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

} // namespace editor
