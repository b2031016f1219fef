// The files LibreOffice itself writes (tests/office/make_office_files.py, in the folder
// TRIVIADA_OFFICE_FILES) in the editor's Open and import: every spreadsheet Calc saves is
// offered to the import, which reads its four questions exactly; Writer's text opens as the
// same four questions in each encoding, and the import leaves its lines whole, commas and
// all; a web page is refused as one.
#include "rows_text.h"
#include "test_support.h"

#include "editor/game_rows.h"
#include "editor/spreadsheet_import.h"

#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include <variant>

namespace {

const editor::Rows kGame = {
    {QStringLiteral("Что означает красный сигнал светофора?"), QStringLiteral("Стоять"), {}, {}},
    {QStringLiteral("Как называется переход, обозначенный полосами?"),
     QStringLiteral("Зебра"),
     {},
     {}},
    {QStringLiteral("Кто регулирует движение на перекрёстке?"),
     QStringLiteral("Регулировщик"),
     {},
     {}},
    {QStringLiteral("Где переходить дорогу, если перехода нет?"),
     QStringLiteral("Там, где дорога видна в обе стороны"),
     {},
     {}},
};

QString folder() { return qEnvironmentVariable("TRIVIADA_OFFICE_FILES"); }

// The files below `under` whose names match, by their path below the folder.
QStringList filesOf(const QString& under, const QStringList& patterns)
{
    QStringList out;
    QDirIterator it(folder() + u'/' + under, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    out.sort();
    return out;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class OfficeFilesTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void calcTablesAreOfferedAndImported_data();
    void calcTablesAreOfferedAndImported();
    void writerTextOpensAndIsNoTable_data();
    void writerTextOpensAndIsNoTable();
    void webPagesAreRefused_data();
    void webPagesAreRefused();
};

void OfficeFilesTest::initTestCase()
{
    QVERIFY2(!folder().isEmpty() && QDir(folder()).exists(),
             "TRIVIADA_OFFICE_FILES names no folder of LibreOffice's files");
}

void OfficeFilesTest::calcTablesAreOfferedAndImported_data()
{
    QTest::addColumn<QString>("path");
    const QStringList tables = filesOf(QStringLiteral("calc"), {"*.csv", "*.txt"});
    // Three separators, three encodings, four tables; and one renamed .txt.
    QCOMPARE(tables.size(), 37);
    for (const QString& path : tables)
        QTest::newRow(qPrintable(path.mid(folder().size() + 1))) << path;
}

void OfficeFilesTest::calcTablesAreOfferedAndImported()
{
    QFETCH(QString, path);
    const auto opened = editor::openGameFile(path);
    const auto* failure = std::get_if<editor::OpenFailure>(&opened);
    QVERIFY2(failure, "a table opened as question lines");
    QVERIFY(failure->spreadsheet);
    QVERIFY2(failure->message.contains(QStringLiteral("«Импорт таблицы…»")),
             qPrintable(failure->message));
    const auto imported = editor::importSpreadsheet(bytesOf(path), path);
    const auto* rows = std::get_if<editor::ImportedRows>(&imported);
    QVERIFY2(rows, rows ? "" : qPrintable(std::get<QString>(imported)));
    QCOMPARE(rowsText(rows->rows), rowsText(kGame));
    QCOMPARE(rows->notes, QStringList());
}

void OfficeFilesTest::writerTextOpensAndIsNoTable_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("note"); // the start of the note on its encoding, or empty
    QTest::newRow("UTF-8") << folder() + "/writer/utf8/game.txt" << QString();
    QTest::newRow("Windows-1251") << folder() + "/writer/windows1251/game.txt"
                                  << QStringLiteral("Файл был в кодировке Windows-1251");
    QTest::newRow("UTF-16") << folder() + "/writer/utf16/game.txt"
                            << QStringLiteral("Файл был в кодировке UTF-16");
}

void OfficeFilesTest::writerTextOpensAndIsNoTable()
{
    QFETCH(QString, path);
    QFETCH(QString, note);
    const auto opened = editor::openGameFile(path);
    const auto* game = std::get_if<editor::OpenedGame>(&opened);
    QVERIFY2(game, game ? "" : qPrintable(std::get<editor::OpenFailure>(opened).message));
    QCOMPARE(rowsText(game->rows), rowsText(kGame));
    QCOMPARE(game->notes.join(u'\n').startsWith(note), true);
    QCOMPARE(game->notes.isEmpty(), note.isEmpty());
    // Lines with commas in them are no table: the import does not split them.
    const auto imported = editor::importSpreadsheet(bytesOf(path), path);
    const auto* refusal = std::get_if<QString>(&imported);
    QVERIFY2(refusal, "Writer's text was imported as a table");
    QVERIFY2(refusal->contains(QStringLiteral("не таблица")), qPrintable(*refusal));
}

void OfficeFilesTest::webPagesAreRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("Writer") << folder() + "/writer/game.html";
    QTest::newRow("Calc") << folder() + "/calc/headings.html";
}

void OfficeFilesTest::webPagesAreRefused()
{
    QFETCH(QString, path);
    const auto opened = editor::openGameFile(path);
    const auto* failure = std::get_if<editor::OpenFailure>(&opened);
    QVERIFY2(failure, "a web page opened as question lines");
    QVERIFY(!failure->spreadsheet);
    QVERIFY2(failure->message.contains(QStringLiteral("веб-страница (HTML)")),
             qPrintable(failure->message));
}

QTEST_MAIN(OfficeFilesTest)
#include "test_office_files.moc"
