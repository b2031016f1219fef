// The editor's panel of the game's settings: it reads the file beside the questions, its
// fields are named for screen readers, it writes back what the board reads, and its judge
// buttons show the names as the board fits them.
#include "test_support.h"

#include "board/fitting_button.h"
#include "editor/settings_panel.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

class SettingsPanelTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { prepareApplication(); }

    // What the file says fills the fields; what the host changes is what the board reads.
    void fieldsReadAndWriteTheFile()
    {
        QTemporaryDir folder;
        const QString questions = folder.filePath("tur");
        QVERIFY(writeFile(questions, "В1\nО1\nВ2\nО2\nВ3\nО3\n"));
        QVERIFY(writeFile(questions + ".настройки",
                          "команда 1 = Зебра\nотсчёт = 20\nбаллы 2 = 3\nотсчёт 3 = 40\n"));
        editor::SettingsPanel panel(questions, 3);
        const auto field = [&panel](const QString& name) -> QWidget* {
            for (QWidget* widget : panel.findChildren<QWidget*>())
                if (widget->accessibleName() == name)
                    return widget;
            return nullptr;
        };
        auto* team1 = qobject_cast<QLineEdit*>(field("Команда 1"));
        auto* team2 = qobject_cast<QLineEdit*>(field("Команда 2"));
        auto* countdown = qobject_cast<QSpinBox*>(field("Отсчёт, секунд"));
        QVERIFY(team1 && team2 && countdown);
        QCOMPARE(team1->text(), QStringLiteral("Зебра"));
        QCOMPARE(team2->text(), QString());
        QCOMPARE(countdown->value(), 20);
        auto* table = panel.findChild<QTableWidget*>();
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Баллы"));
        auto* points2 = qobject_cast<QSpinBox*>(field("Баллы, вопрос 2"));
        QVERIFY(points2);
        QCOMPARE(points2->value(), 3);

        team2->setText(QStringLiteral("Юные инспекторы движения школы"));
        countdown->setValue(15);
        qobject_cast<QSpinBox*>(field("Баллы, вопрос 1"))->setValue(9);
        qobject_cast<QSpinBox*>(field("Отсчёт, секунд, вопрос 3"))->setValue(0);
        QCOMPARE(panel.save(), QString());
        game_settings::Settings expected;
        expected.team1 = QStringLiteral("Зебра");
        expected.team2 = QStringLiteral("Юные инспекторы движения школы");
        expected.countdown = 15;
        expected.questionPoints = {{1, 9}, {2, 3}};
        const game_settings::Outcome read = game_settings::load(questions);
        QVERIFY(read.findings.empty());
        QCOMPARE(read.settings, expected);

        // The judge buttons show the names, the long one whole on two lines.
        const QList<FittingButton*> buttons = panel.findChildren<FittingButton*>();
        QCOMPARE(buttons.size(), 2);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        for (FittingButton* button : buttons)
            button->repaint();
        QCOMPARE(buttons[1]->text(), expected.team2);
        QVERIFY(!buttons[1]->fittedElided());
        QVERIFY(buttons[1]->fittedLines() >= 2);
        team1->clear();
        QCOMPARE(buttons[0]->text(), QStringLiteral("1 КОМАНДА"));
    }
};

QTEST_MAIN(SettingsPanelTest)
#include "test_settings_panel.moc"
