// The editor's row marks on the offscreen platform: what the check says of a text depends on
// the text and its side alone, so rows that move, or come back by undo, are marked again
// without a text fitted anew, and their marks are those a fresh marking gives.
#include "check/question_check.h"
#include "editor/row_marks.h"
#include "editor/rows_model.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

using editor::RowMarker;
using editor::Rows;
using editor::RowsModel;

namespace {

// Ten rows, every text of its own; row 3's question is long enough to be shrunk, row 6's
// answer to be cut, so that the marks moved name their rows.
Rows tenRows()
{
    Rows rows;
    for (int n = 1; n <= 10; ++n)
        rows.push_back({QStringLiteral("Вопрос %1?").arg(n), QStringLiteral("Ответ %1").arg(n),
                        QString(), QString()});
    rows[2].question = QStringLiteral("Какой знак ставят перед перекрёстком, на котором главная "
                                      "дорога меняет направление, и кто уступает дорогу?");
    rows[5].answer = QString(600, QChar(u'ж'));
    return rows;
}

QStringList marksOf(const RowsModel& model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.marks(row).mark + QStringLiteral(" | ") +
                   model.marks(row).texts.join(QStringLiteral(" / "));
    return out;
}

// The marks a marker that never saw the rows before gives them.
QStringList freshMarks(const question_check::Boards& boards, const Rows& rows)
{
    QUndoStack undo;
    RowsModel model(undo);
    model.reset(rows);
    RowMarker marker(model, boards);
    marker.markRows();
    return marksOf(model);
}

} // namespace

class RowMarksTest : public QObject {
    Q_OBJECT
  private slots:
    void movedRowsAreNotFittedAgain_data();
    void movedRowsAreNotFittedAgain();
    void aPictureThatCannotBeShownIsMarkedForWhatItIs_data();
    void aPictureThatCannotBeShownIsMarkedForWhatItIs();
};

void RowMarksTest::movedRowsAreNotFittedAgain_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("row 1 to the end") << 0 << 9;
    QTest::newRow("the last row to the top") << 9 << 0;
    QTest::newRow("the shrunk question down one") << 2 << 3;
    QTest::newRow("the cut answer to the top") << 5 << 0;
}

// A row's move changes the line of every text between its two places, and of none a finding
// depends on: each text was fitted when first marked, 20 texts for 10 rows, and is not again,
// by the move or by its undo; the marks follow their rows.
void RowMarksTest::movedRowsAreNotFittedAgain()
{
    QFETCH(int, from);
    QFETCH(int, to);
    const question_check::Boards boards;
    QUndoStack undo;
    RowsModel model(undo);
    model.reset(tenRows());
    RowMarker marker(model, boards);
    marker.markRows();
    QCOMPARE(marker.textsFitted(), 20);
    QVERIFY(marksOf(model).join('\n').contains(QStringLiteral("вопрос 3 при 934×616")));

    QVERIFY(model.moveRow(from, to));
    marker.markRows();
    QCOMPARE(marker.textsFitted(), 20);
    QCOMPARE(marksOf(model), freshMarks(boards, model.rows()));

    undo.undo();
    marker.markRows();
    QCOMPARE(marker.textsFitted(), 20);
    QCOMPARE(marksOf(model), freshMarks(boards, tenRows()));
}

void RowMarksTest::aPictureThatCannotBeShownIsMarkedForWhatItIs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("mark");
    QTest::newRow("no such file") << QStringLiteral("знаки/стоп.png") << QStringList()
                                  << QStringLiteral("В: нет картинки");
    QTest::newRow("several files differing in case")
        << QStringLiteral("stop.png") << QStringList{"Stop.png", "STOP.png"}
        << QStringLiteral("В: несколько похожих файлов");
    QTest::newRow("a video") << QStringLiteral("урок.mp4") << QStringList{"урок.mp4"}
                             << QStringLiteral("В: не картинка");
}

// The row's short mark says what is wrong with its picture, as its finding does at length.
void RowMarksTest::aPictureThatCannotBeShownIsMarkedForWhatItIs()
{
    QFETCH(QString, name);
    QFETCH(QStringList, files);
    QFETCH(QString, mark);
    QTemporaryDir dir;
    for (const QString& file : files) {
        QFile made(dir.filePath(file));
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.write("not looked at");
    }
    const question_check::Boards boards;
    QUndoStack undo;
    RowsModel model(undo);
    model.reset({{QStringLiteral("Что это?"), QStringLiteral("Знак"), name, QString()}});
    RowMarker marker(model, boards);
    marker.setFolder(dir.path());
    marker.markRows();
    marker.waitForPictures();
    QCOMPARE(model.marks(0).mark, mark);
}

QTEST_MAIN(RowMarksTest)

#include "test_row_marks.moc"
