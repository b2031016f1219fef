// The question file's one format as a property: every game, written by the writer, reads back
// through the board's reader and the editor's Open as the writer says it will, and what it
// reads back as is written again exactly. Also the name of a saved-over file's backup, up to
// the longest names a folder takes.
#include "rows_text.h"
#include "test_support.h"

#include "editor/game_rows.h"
#include "questions/backup_name.h"
#include "questions/question_file.h"
#include "questions/question_pairs.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <variant>

using question_format::Pair;
using question_format::Pairs;

namespace {

// Pieces a text is made of: what hosts type, and what the file cannot hold as it is (line
// breaks, blanks and bracketed names at a line's end, a byte-order mark, separators).
const QStringList kPieces = {
    QStringLiteral("Что означает этот знак?"),
    QStringLiteral("Пешеходный переход"),
    QStringLiteral("ё"),
    QStringLiteral("Stop"),
    QStringLiteral("42"),
    QStringLiteral(" "),
    QStringLiteral("  "),
    QStringLiteral("\t"),
    QStringLiteral(","),
    QStringLiteral(";"),
    QStringLiteral("\""),
    QStringLiteral("«»"),
    QStringLiteral("["),
    QStringLiteral("]"),
    QStringLiteral(" [znaki/1.png]"),
    QStringLiteral("[a.svg]"),
    QStringLiteral(".jpg"),
    QStringLiteral("\n"),
    QStringLiteral("\r\n"),
    QStringLiteral("\r"),
    QStringLiteral("\u2028"),
    QStringLiteral("\u00A0"),
    QStringLiteral("\uFEFF"),
    QStringLiteral("😀"),
    QStringLiteral("…"),
    QStringLiteral("<b>"),
    QStringLiteral("#"),
};
// Three of the ten entries are empty, so about three draws in ten give no picture. The rest mix
// usable names, among them one with a blank and a capital extension, with names that are awkward
// for a bracket at a line's end.
const QStringList kPictures = {
    QString(),
    QString(),
    QString(),
    QStringLiteral("znaki/5-19.svg"),
    QStringLiteral("портреты/Лев Толстой.JPG"),
    QStringLiteral("a.webp"),
    QStringLiteral("b.txt"),
    QStringLiteral("c].png"),
    QStringLiteral(" d.png "),
    QStringLiteral("e\nf.png"),
};

// Joins 0 to 6 pieces, so empty texts occur too. Neighbours can combine into something new, such
// as a lone CR followed by a lone LF, or a "[" before a name and a "]" after it.
QString randomText(QRandomGenerator& random)
{
    QString text;
    const int pieces = int(random.bounded(7));
    for (int k = 0; k < pieces; ++k)
        text += kPieces[random.bounded(int(kPieces.size()))];
    return text;
}

// The upper bound of bounded() is excluded, hence the + 1: both an empty game and a full one of
// kMaxPairs can come up.
Pairs randomGame(QRandomGenerator& random)
{
    Pairs game(random.bounded(kMaxPairs + 1));
    // The draws stand inside braces, which C++ evaluates from left to right. With function
    // arguments the order would be open, and the same seed could give other games under another
    // compiler.
    for (Pair& pair : game)
        pair = Pair{randomText(random), randomText(random),
                    kPictures[random.bounded(int(kPictures.size()))],
                    kPictures[random.bounded(int(kPictures.size()))]};
    return game;
}

// Applies the writer's own prediction pair by pair. It is the yardstick for both readers, and the
// order and number of the pairs stay as they were.
Pairs readBackAll(const Pairs& game)
{
    Pairs out;
    for (const Pair& pair : game)
        out.push_back(question_format::readsBackAs(pair));
    return out;
}

} // namespace

class QuestionFormatTest : public QObject {
    Q_OBJECT
  private slots:
    void everyGameReadsBackAsTheWriterSays();
    void whatIsReadBackIsWrittenExactly_data();
    void whatIsReadBackIsWrittenExactly();
    void aBackupNameFitsTheFolder_data();
    void aBackupNameFitsTheFolder();
    void longNamesAlikeHaveBackupsOfTheirOwn();
};

// Random games of 0 to 100 questions: the board's bank and the editor's Open both give back
// what readsBackAs() says of each pair, and that is written again byte for byte.
void QuestionFormatTest::everyGameReadsBackAsTheWriterSays()
{
    constexpr int kGames = 300;
    // A fixed seed gives the same games in each run, so the game number in a failure message is
    // enough to find that game again.
    QRandomGenerator random(20270103);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("вопросы.txt"));
    for (int n = 0; n < kGames; ++n) {
        const Pairs game = randomGame(random);
        const QByteArray bytes = question_format::turBytes(game);
        const Pairs expected = readBackAll(game);

        // QBuffer wants a pointer to an array it may change, and `bytes` is const because the same
        // bytes are written to the file further down.
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const LoadOutcome outcome = readQuestionBank(buffer);
        // Even a game full of awkward texts must load, so a refusal is a failure here. The message
        // shows the reason and the first 2000 bytes, since a whole game could be long.
        if (const auto* failure = std::get_if<LoadFailure>(&outcome))
            QFAIL(qPrintable(QStringLiteral("game %1 refused: %2\n%3")
                                 .arg(n)
                                 .arg(describeFailure(*failure, QStringLiteral("tur")),
                                      QString::fromUtf8(bytes.left(2000)))));
        const auto* bank = std::get_if<QuestionBank>(&outcome);
        // bankRows() turns the bank into the form of the expected rows, and rowsText() makes text
        // of both sides, so a mismatch can be read in the log.
        QCOMPARE(rowsText(bankRows(*bank)), rowsText(expected));

        QVERIFY(writeFile(path, bytes));
        const auto opened = editor::openGameFile(path);
        // openGameFile() also answers with one of several outcomes. A null pointer here means that
        // the editor did not open the game.
        const auto* held = std::get_if<editor::OpenedGame>(&opened);
        QVERIFY(held);
        QCOMPARE(rowsText(held->rows), rowsText(expected));
        // Writing what the editor holds gives the same bytes as writing the prediction, so opening
        // a game and saving it unchanged adds no change of its own.
        QCOMPARE(question_format::turBytes(held->rows), question_format::turBytes(expected));
        // The prediction applied to its own result changes nothing. After the first trip through
        // the file a game is stable, however often it is saved again.
        QCOMPARE(readBackAll(expected), expected);
    }
}

// The first two columns go to the writer and the last two are what has to come back. The answer is
// the same in all rows and is not compared.
void QuestionFormatTest::whatIsReadBackIsWrittenExactly_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("readQuestion");
    QTest::addColumn<QString>("readPicture");
    QTest::newRow("plain") << "Вопрос"
                           << ""
                           << "Вопрос"
                           << "";
    // CR LF becomes one blank and not two, because a question has to fit on a single line of the
    // file.
    QTest::newRow("a break") << "Два\r\nряда"
                             << ""
                             << "Два ряда"
                             << "";
    QTest::newRow("a mark first") << "\uFEFFВопрос"
                                  << ""
                                  << "Вопрос"
                                  << "";
    // A name typed at the end of the question cannot be told from a picture in the file, so it
    // comes back as the picture and leaves the text.
    QTest::newRow("a name at the end") << "Знак [z.png]"
                                       << ""
                                       << "Знак"
                                       << "z.png";
    QTest::newRow("blanks before a picture") << "Знак \t"
                                             << "z.svg"
                                             << "Знак"
                                             << "z.svg";
    // The extension .txt is not one of a picture. The bracket therefore stays in the question as
    // text, and the picture comes back empty.
    QTest::newRow("no picture's name") << "Знак"
                                       << "z.txt"
                                       << "Знак [z.txt]"
                                       << "";
}

void QuestionFormatTest::whatIsReadBackIsWrittenExactly()
{
    QFETCH(QString, question);
    QFETCH(QString, picture);
    QFETCH(QString, readQuestion);
    QFETCH(QString, readPicture);
    const Pair read =
        question_format::readsBackAs(Pair{question, QStringLiteral("О"), picture, {}});
    QCOMPARE(read.question, readQuestion);
    QCOMPARE(read.questionPicture, readPicture);
    // Reading back a second time must give the same pair, in the answer and its picture as well as
    // in the fields compared above.
    QCOMPARE(question_format::readsBackAs(read), read);
}

// A name in the folder may take up to 255 bytes, and ".bak" needs 4 of them. Longer names are cut
// to at most 242 bytes, which leaves room for "~", a mark of 8 characters and ".bak": 242 + 1 + 8
// + 4 = 255.
void QuestionFormatTest::aBackupNameFitsTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("backup"); // exactly, or its start when it is marked
    QTest::addColumn<bool>("marked");
    QTest::newRow("tur") << "tur"
                         << "tur.bak" << false;
    // 251 + 4 is exactly 255, the last length at which the name is kept whole. One letter more, as
    // in the next row, and it is cut and marked.
    QTest::newRow("251 bytes: .bak fits")
        << QString(251, u'a') << QString(251, u'a') + ".bak" << false;
    QTest::newRow("252 bytes") << QString(252, u'a') << QString(242, u'a') << true;
    QTest::newRow("254 bytes, as the issue had it")
        << QString(254, u'b') << QString(242, u'b') << true;
    // 127 × 2 + 1 = 255 bytes. The cut counts bytes and not letters: 121 letters of two bytes fill
    // the 242 exactly.
    QTest::newRow("255 bytes of Cyrillic and one Latin letter")
        << QString(127, u'ж') + "x" << QString(121, u'ж') << true;
    // 60 emoji take 240 bytes and a 61st would need 244, so the cut falls below 242 and the
    // finished name has 253 bytes. Two bytes stay unused rather than half a letter being kept.
    QTest::newRow("a letter of two UTF-16 units is never split")
        << QString(63, u'x').replace(u'x', QStringLiteral("😀")).append("abc")
        << QString(60, u'x').replace(u'x', QStringLiteral("😀")) << true;
}

void QuestionFormatTest::aBackupNameFitsTheFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, backup);
    QFETCH(bool, marked);
    const QString got = question_files::backupNameFor(name);
    // The limit applies to the encoded name, so the bytes are counted and not the length of the
    // QString.
    QVERIFY2(QFile::encodeName(got).size() <= 255, qPrintable(got));
    QVERIFY2(got.endsWith(".bak"), qPrintable(got));
    if (!marked) {
        QCOMPARE(got, backup);
    } else {
        QVERIFY2(got.startsWith(backup + "~"), qPrintable(got));
        // The length is compared here because the mark itself is not known to the test: 1 for "~",
        // 8 for the mark and 4 for ".bak".
        QCOMPARE(got.size(), backup.size() + 1 + 8 + 4);
    }
    // A real folder takes the file and its backup.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(name), "В\nО\n"));
    QVERIFY(writeFile(question_files::backupPathFor(dir.filePath(name)), "В\nО\n"));
    // Two entries show that the backup has a name of its own and did not overwrite the file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

void QuestionFormatTest::longNamesAlikeHaveBackupsOfTheirOwn()
{
    const QString common(250, u'в');
    // 124 letters of two bytes and "1.txt" make 253 bytes, too long for ".bak". The names differ
    // in the 125th character, beyond the 121 letters that survive the cut, so the mark alone can
    // keep the two backups apart.
    const QString one = question_files::backupNameFor(common.left(124) + "1.txt");
    const QString two = question_files::backupNameFor(common.left(124) + "2.txt");
    QVERIFY(one != two);
    // The same name must give the same backup name again, so the mark has to come from the name
    // and not from chance or the time.
    QCOMPARE(question_files::backupNameFor(common.left(124) + "1.txt"), one);
}

QTEST_MAIN(QuestionFormatTest)
#include "test_question_format.moc"
