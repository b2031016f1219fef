// The command line: which options are known, how their values are taken, the one-line
// fault for anything else, and the help that lists every option.
#include "app/command_line.h"

#include <QRegularExpression>
#include <QtTest>

// Runs argument lists through command_line::parse and compares what comes back, then checks the
// help, version and usage texts meant for the user. Two of the tests are driven by tables: Qt Test
// calls the slot ending in _data first, then the slot of the same name once per row, and QFETCH
// picks the columns by name. Each row stands alone, so no test depends on another having run.
class CommandLineTest : public QObject {
    Q_OBJECT
  private slots:
    void optionsAndTheirValues_data();
    void optionsAndTheirValues();
    void theQuestionFileIsNamedOnItsOwn_data();
    void theQuestionFileIsNamedOnItsOwn();
    void helpListsEveryOption();
    void versionAndFaultsAreOneLine();
};

void CommandLineTest::optionsAndTheirValues_data()
{
    // clang-format off
    QTest::addColumn<QStringList>("arguments"); // after the program's name
    QTest::addColumn<QStringList>("given");     // "option=value" in name order
    QTest::addColumn<QString>("fault");         // the start of the usage fault, or empty

    QTest::newRow("no arguments: the board") << QStringList() << QStringList() << QString();
    // An option without a value still gets its '=' in the expected text, since the test joins
    // name, '=' and an empty value.
    QTest::newRow("--help") << QStringList{"--help"} << QStringList{"--help="} << QString();
    QTest::newRow("--version") << QStringList{"--version"} << QStringList{"--version="} << QString();
    QTest::newRow("--edit alone: tur") << QStringList{"--edit"} << QStringList{"--edit="} << QString();
    QTest::newRow("--edit with a file")
        << QStringList{"--edit", "игра/tur"} << QStringList{"--edit=игра/tur"} << QString();
    QTest::newRow("--check alone: tur")
        << QStringList{"--check"} << QStringList{"--check="} << QString();
    QTest::newRow("--check with a file")
        << QStringList{"--check", "вопросы/tur"} << QStringList{"--check=вопросы/tur"} << QString();
    QTest::newRow("--check=file")
        << QStringList{"--check=my tur"} << QStringList{"--check=my tur"} << QString();
    QTest::newRow("--check then another option")
        << QStringList{"--check", "--version"} << QStringList{"--check=", "--version="}
        << QString();
    // A word that starts with a dash is judged as an option, so the fault is about "-x". The empty
    // list shows that a fault leaves no options behind, not even the --check read before it.
    QTest::newRow("--check does not take an option as its file")
        << QStringList{"--check", "-x"} << QStringList() << QString("неизвестный параметр «-x»");
    QTest::newRow("an unknown option")
        << QStringList{"--frobnicate"} << QStringList()
        << QString("неизвестный параметр «--frobnicate»");
    // The name is cut off at '=' before it is looked up, so the fault quotes "--board" without
    // "=2".
    QTest::newRow("an unknown option with a value")
        << QStringList{"--board=2"} << QStringList() << QString("неизвестный параметр «--board»");
    QTest::newRow("Qt's own options are not the board's")
        << QStringList{"-platform", "xcb"} << QStringList()
        << QString("неизвестный параметр «-platform»");
    QTest::newRow("a second file for --check")
        << QStringList{"--check", "a", "b"} << QStringList() << QString("лишний аргумент «b»");
    // The lone word comes first and is fine until --edit=b names a file too. The fault then blames
    // the lone word, not the option's value.
    QTest::newRow("a second file for --edit")
        << QStringList{"мой.txt", "--edit=b"} << QStringList()
        << QString("лишний аргумент «мой.txt»");
    QTest::newRow("two question files")
        << QStringList{"a", "b"} << QStringList() << QString("лишний аргумент «b»");
    QTest::newRow("a lone dash")
        << QStringList{"-"} << QStringList() << QString("лишний аргумент «-»");
    QTest::newRow("a value for an option that takes none")
        << QStringList{"--help=all"} << QStringList()
        << QString("параметр «--help» не принимает значения");
    // A repeat is a fault; neither "a" nor "b" wins.
    QTest::newRow("an option twice")
        << QStringList{"--check", "a", "--check", "b"} << QStringList()
        << QString("параметр «--check» указан дважды");
    // clang-format on
}

void CommandLineTest::theQuestionFileIsNamedOnItsOwn_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");  // the file named on its own
    QTest::addColumn<QString>("check"); // the file --check works on, when given
    QTest::addColumn<QString>("fault");
    QTest::newRow("none: tur") << QStringList() << QString() << QString() << QString();
    QTest::newRow("a file") << QStringList{"вопросы ПДД.txt"} << QString("вопросы ПДД.txt")
                            << QString() << QString();
    // Unlike --check, --host-screen does not take this word as its value, so the word becomes the
    // question file.
    QTest::newRow("with --host-screen") << QStringList{"--host-screen", "игры/tur"}
                                        << QString("игры/tur") << QString() << QString();
    QTest::newRow("--check takes the next word as its own")
        << QStringList{"--check", "a"} << QString() << QString("a") << QString();
    // Nothing follows --check, so fileFor falls back to the file named on its own: both columns
    // hold "a".
    QTest::newRow("--check before it is given takes it")
        << QStringList{"a", "--check"} << QString("a") << QString("a") << QString();
    QTest::newRow("after --, a name with a dash")
        << QStringList{"--", "-вопросы"} << QString("-вопросы") << QString() << QString();
    // After "--" even a known option's name is a plain word. The has("--help") check in the test
    // is there for this row.
    QTest::newRow("-- then an option's name is a file")
        << QStringList{"--", "--help"} << QString("--help") << QString() << QString();
    QTest::newRow("a lone dash is no file")
        << QStringList{"-"} << QString() << QString() << QString("лишний аргумент «-»");
}

void CommandLineTest::theQuestionFileIsNamedOnItsOwn()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(QString, check);
    QFETCH(QString, fault);
    const command_line::Parsed parsed = command_line::parse(arguments);
    QCOMPARE(parsed.error, fault);
    QCOMPARE(parsed.file, file);
    QCOMPARE(parsed.has("--help"), false);
    // The check column means something only where --check was given; the other rows leave it
    // empty.
    if (parsed.has("--check"))
        QCOMPARE(parsed.fileFor("--check"), check);
}

void CommandLineTest::optionsAndTheirValues()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, given);
    QFETCH(QString, fault);

    const command_line::Parsed parsed = command_line::parse(arguments);
    QStringList got;
    // The order is that of parsed.given itself, so a row has to list its options by name, as
    // "--check=" before "--version=".
    for (const auto& [name, value] : parsed.given)
        got << name + QLatin1Char('=') + value;
    QCOMPARE(got, given);
    // The whole error text has to be equal, so a row must spell its fault out in full.
    QCOMPARE(parsed.error, fault);
    // The same expectations go through has() and value() as well. The split is at the first '=',
    // so "--check=my tur" gives "--check" and "my tur", and a further '=' would stay in the value.
    for (const QString& option : given) {
        const QByteArray name = option.section(QLatin1Char('='), 0, 0).toUtf8();
        QVERIFY(parsed.has(name.constData()));
        QCOMPARE(parsed.value(name.constData()), option.section(QLatin1Char('='), 1));
    }
}

void CommandLineTest::helpListsEveryOption()
{
    const QString help = command_line::helpText();
    // With an empty list the loop below would pass without checking anything.
    QVERIFY(!command_line::options().empty());
    for (const command_line::Option& option : command_line::options()) {
        const QString name = QString::fromUtf8(option.name);
        // An option must open a line of its own after two spaces. The space or line end after it
        // keeps a longer name with the same beginning from counting, and MultilineOption lets ^
        // and $ match at each line instead of only at the ends of the help.
        QVERIFY2(help.contains(QRegularExpression(
                     QStringLiteral("^  %1( |$)").arg(QRegularExpression::escape(name)),
                     QRegularExpression::MultilineOption)),
                 qPrintable(name + " is not in the help"));
        // The first words of what it does, as the help wraps them.
        const QString start = QString::fromUtf8(option.help).section(QLatin1Char(' '), 0, 2);
        QVERIFY2(help.contains(start), qPrintable(name + ": its description is not there"));
    }
    // Where the questions come from, and the keys.
    for (const char* part : {"[ФАЙЛ]", "«tur» в текущей папке", "F11", "Escape", "Tab", "Пробел"})
        QVERIFY2(help.contains(QString::fromUtf8(part)), part);
    // Every encoding the board reads.
    for (const char* encoding :
         {"UTF-8 (с меткой BOM", "UTF-16 LE и BE", "Windows-1251", "DOS (866)", "KOI8-R"})
        QVERIFY2(help.contains(QString::fromUtf8(encoding)), encoding);
    // QString::size counts UTF-16 units, not bytes, so a Cyrillic letter counts as one towards the
    // 90.
    for (const QString& line : help.split(QLatin1Char('\n')))
        QVERIFY2(line.size() <= 90, qPrintable("a long help line: " + line));
}

void CommandLineTest::versionAndFaultsAreOneLine()
{
    QVERIFY(QRegularExpression(QStringLiteral("^triviada \\d+\\.\\d+\\.\\d+\\n$"))
                .match(command_line::versionText())
                .hasMatch());
    const QString fault =
        command_line::usageError(command_line::parse({QStringLiteral("--nope")}).error);
    // One line feed in all, and it is the last character: together these two checks prove the
    // fault is a single line. The "triviada: " in front comes from usageError, as parse returns
    // the text without it.
    QCOMPARE(fault.count(QLatin1Char('\n')), 1);
    QVERIFY(fault.endsWith(QLatin1Char('\n')));
    QVERIFY(fault.startsWith(QStringLiteral("triviada: неизвестный параметр «--nope»")));
}

QTEST_APPLESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
