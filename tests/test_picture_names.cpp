// How a host's reference to a picture is found: a bracket that names a file of the game's folder
// is a reference whatever its ending, and a name typed on Windows or macOS finds the one file
// that differs from it only in letter case or normalisation, never more than one, never a file
// out of the folder. --check says what it found and what to do.
#include "test_support.h"

#include "check/question_check.h"
#include "editor/game_rows.h"
#include "questions/picture_file.h"
#include "questions/question_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(PictureFault)

namespace {

// «ё» as macOS writes it in a file name: «е» and a combining diaeresis.
const QString kDecomposedYo = QStringLiteral("\u0435\u0308");

// A small picture in the format its name says (PNG for a name that says none).
QByteArray smallPicture(const QString& name)
{
    const char* format = name.endsWith(QStringLiteral(".JPG")) ? "JPEG" : "PNG";
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(QColor(200, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

class PictureNamesTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void aBracketNamingAFileIsAReference_data();
    void aBracketNamingAFileIsAReference();
    void aNameTypedOtherwiseFindsOnlyTheOneFile_data();
    void aNameTypedOtherwiseFindsOnlyTheOneFile();
    void aFileCopiedInLaterIsFound();
    void theEditorTakesTheReferencesTheBoardTakes();
    void checkSaysWhatItFoundAndWhatToDo_data();
    void checkSaysWhatItFoundAndWhatToDo();

  private:
    void put(const QString& name);
    QString gameOf(const QByteArray& question);

    QTemporaryDir outside_;
    QTemporaryDir dir_{outside_.filePath(QStringLiteral("game"))};
};

void PictureNamesTest::put(const QString& name)
{
    const QString path = dir_.filePath(name);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(writeFile(path, smallPicture(name)));
}

// A game of one question in the folder, its answer plain; its path, or empty when not written.
QString PictureNamesTest::gameOf(const QByteArray& question)
{
    const QString path = dir_.filePath(QStringLiteral("tur"));
    return writeFile(path, question + "\nОтвет\n") ? path : QString();
}

void PictureNamesTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    for (const QString& name :
         {QStringLiteral("рисунок"), QStringLiteral("DSC_0012.JPG"), QStringLiteral("Stop.png"),
          QStringLiteral("STOP.png"), QStringLiteral("a.png"), QStringLiteral("A.png"),
          QStringLiteral("Znaki/Perehod.png"), QStringLiteral("%1лка.png").arg(kDecomposedYo),
          QStringLiteral("ЗНАК.png"), QStringLiteral("Прочее/pic.png")})
        put(name);
    QVERIFY(writeFile(outside_.filePath(QStringLiteral("secret.png")),
                      smallPicture(QStringLiteral("secret.png"))));
    QVERIFY(QFile::link(outside_.filePath(QStringLiteral("secret.png")),
                        dir_.filePath(QStringLiteral("Secret.png"))));
}

// A name without a picture's ending is a reference when the folder holds a file of that name,
// in the file's bytes as in every encoding; otherwise the bracket is text.
void PictureNamesTest::aBracketNamingAFileIsAReference_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("picture");
    const auto row = [](const char* name, const QByteArray& line, const char* text,
                        const char* picture) {
        QTest::newRow(name) << line << QString::fromUtf8(text) << QString::fromUtf8(picture);
    };
    row("a file without an ending", "Что это? [рисунок]", "Что это?", "рисунок");
    row("the same in Windows-1251", cp1251("Что это? [рисунок]"), "Что это?", "рисунок");
    row("spaces and quotes", "Что это? [ \"рисунок\" ]", "Что это?", "рисунок");
    row("in another case", "Что это? [Рисунок]", "Что это?", "Рисунок");
    row("plainly text", "Ответ [см. рисунок]", "Ответ [см. рисунок]", "");
    row("a word that is no file", "Ответ [рисунки]", "Ответ [рисунки]", "");
    row("a folder is no picture", "Ответ [Прочее]", "Ответ", "Прочее");
    row("out of the folder is never looked at", "Ответ [../game]", "Ответ [../game]", "");
}

void PictureNamesTest::aBracketNamingAFileIsAReference()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, text);
    QFETCH(QString, picture);
    const QString path = gameOf(line);
    QVERIFY(!path.isEmpty());
    const LoadOutcome outcome = readQuestionFile(path);
    const auto* bank = std::get_if<QuestionBank>(&outcome);
    QVERIFY(bank);
    QCOMPARE(bank->Vopros[1], text);
    QCOMPARE(bank->pictures.name(PictureSide::Question, 1), picture);
}

void PictureNamesTest::aNameTypedOtherwiseFindsOnlyTheOneFile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("onDisk"); // empty: the exact file
    QTest::addColumn<int>("fault");      // -1: found
    QTest::addColumn<QString>("detail");
    const auto found = [](const char* name, const QString& typed, const QString& onDisk) {
        QTest::newRow(name) << typed << onDisk << -1 << QString();
    };
    const auto refused = [](const char* name, const QString& typed, PictureFault fault,
                            const QString& detail) {
        QTest::newRow(name) << typed << QString() << int(fault) << detail;
    };
    found("exact", QStringLiteral("DSC_0012.JPG"), QString());
    found("lower case typed on Windows", QStringLiteral("dsc_0012.jpg"),
          QStringLiteral("DSC_0012.JPG"));
    found("cyrillic case", QStringLiteral("знак.PNG"), QStringLiteral("ЗНАК.png"));
    found("a folder's case too", QStringLiteral("znaki/perehod.png"),
          QStringLiteral("Znaki/Perehod.png"));
    found("a back-slash and case", QStringLiteral("ZNAKI\\PEREHOD.PNG"),
          QStringLiteral("Znaki/Perehod.png"));
    found("composed ё typed, decomposed on disk", QStringLiteral("ёлка.png"),
          QStringLiteral("%1лка.png").arg(kDecomposedYo));
    found("composed capital Ё typed", QStringLiteral("Ёлка.png"),
          QStringLiteral("%1лка.png").arg(kDecomposedYo));
    found("the exact one wins over others in case", QStringLiteral("a.png"), QString());
    refused("several in case", QStringLiteral("stop.png"), PictureFault::Ambiguous,
            QStringLiteral("«STOP.png», «Stop.png»"));
    refused("a folder up is never looked at", QStringLiteral("ZNAKI/../a.png"),
            PictureFault::Outside, QStringLiteral(".."));
    refused("none", QStringLiteral("stop.gif"), PictureFault::Missing, QString());
    refused("ё is not е", QStringLiteral("елка.png"), PictureFault::Missing, QString());
    refused("a link out found by case", QStringLiteral("secret.png"), PictureFault::Outside,
            QStringLiteral("ссылка"));
}

void PictureNamesTest::aNameTypedOtherwiseFindsOnlyTheOneFile()
{
    QFETCH(QString, typed);
    QFETCH(QString, onDisk);
    QFETCH(int, fault);
    QFETCH(QString, detail);
    const std::variant<ResolvedPicture, PictureFailure> found = resolvePicture(dir_.path(), typed);
    if (fault >= 0) {
        const auto* failure = std::get_if<PictureFailure>(&found);
        QVERIFY(failure);
        QCOMPARE(int(failure->fault), fault);
        QCOMPARE(failure->detail, detail);
        return;
    }
    const auto* resolved = std::get_if<ResolvedPicture>(&found);
    if (const auto* failure = std::get_if<PictureFailure>(&found))
        QFAIL(qPrintable(describePictureFailure(*failure, typed)));
    QCOMPARE(resolved->onDisk, onDisk);
    const QString spelled = onDisk.isEmpty() ? typed : onDisk;
    QCOMPARE(resolved->path, QFileInfo(dir_.filePath(spelled)).canonicalFilePath());
}

// The folder is looked at again once it changes: a picture copied in after the first look is
// found, and one more of the same name in another case makes the name ambiguous.
void PictureNamesTest::aFileCopiedInLaterIsFound()
{
    QTemporaryDir folder;
    const QString typed = QStringLiteral("late.png");
    const auto fault = [&]() -> int {
        const std::variant<ResolvedPicture, PictureFailure> found =
            resolvePicture(folder.path(), typed);
        const auto* failure = std::get_if<PictureFailure>(&found);
        return failure ? int(failure->fault) : -1;
    };
    QCOMPARE(fault(), int(PictureFault::Missing));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("Late.png")), smallPicture(typed)));
    QCOMPARE(fault(), -1);
    QVERIFY(writeFile(folder.filePath(QStringLiteral("LATE.png")), smallPicture(typed)));
    QCOMPARE(fault(), int(PictureFault::Ambiguous));
}

// The editor's rows split their lines as the board does, names of the folder's files included.
void PictureNamesTest::theEditorTakesTheReferencesTheBoardTakes()
{
    const QString path = dir_.filePath(QStringLiteral("tur"));
    QVERIFY(writeFile(path, "Что это? [ рисунок ]\nОтвет [см. рисунок]\n"));
    const auto opened = editor::openGameFile(path);
    const auto* game = std::get_if<editor::OpenedGame>(&opened);
    QVERIFY(game);
    QCOMPARE(game->rows.size(), std::size_t(1));
    QCOMPARE(game->rows[0].question, QStringLiteral("Что это?"));
    QCOMPARE(game->rows[0].questionPicture, QStringLiteral("рисунок"));
    QCOMPARE(game->rows[0].answer, QStringLiteral("Ответ [см. рисунок]"));
    QVERIFY(game->rows[0].answerPicture.isEmpty());
}

// Each finding names the line, says what is wrong and what to do, in the host's words.
void PictureNamesTest::checkSaysWhatItFoundAndWhatToDo_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* name, const char* line, question_check::Problem problem,
                        const char* text) {
        QTest::newRow(name) << QByteArray(line) << int(problem) << QString::fromUtf8(text);
    };
    row("another case", "Q [dsc_0012.jpg]", question_check::Problem::PictureName,
        "вопрос 1: картинка «dsc_0012.jpg» взята из файла «DSC_0012.JPG»: имена различаются "
        "только заглавными буквами или записью букв вроде «ё», и на другом компьютере её можно "
        "не найти. Переименуйте файл в «dsc_0012.jpg» или напишите в скобках «DSC_0012.JPG».");
    row("several candidates", "Q [stop.png]", question_check::Problem::Picture,
        "вопрос 1: картинка «stop.png» не найдена, а похожих имён несколько: «STOP.png», "
        "«Stop.png»; табло покажет его без картинки. Переименуйте файл так, чтобы его имя "
        "совпадало с написанным в скобках буква в букву, или исправьте имя в скобках.");
    row("a video", "Q [ролик.mp4]", question_check::Problem::Picture,
        "вопрос 1: «ролик.mp4» — не картинка, которую табло показывает (PNG, JPEG, SVG, SVGZ, "
        "WebP, GIF, BMP, TIFF, HEIC, AVIF); "
        "табло покажет его без картинки. Сохраните картинку, кадр видео или страницу документа "
        "как PNG и напишите в скобках имя этого файла.");
    row("a file without an ending", "Q [рисунок]", question_check::Problem::Picture,
        "вопрос 1: «рисунок» — не картинка, которую табло показывает (PNG, JPEG, SVG, SVGZ, WebP, "
        "GIF, BMP, TIFF, HEIC, AVIF); "
        "табло покажет его без картинки. Сохраните картинку, кадр видео или страницу документа "
        "как PNG и напишите в скобках имя этого файла.");
    row("missing", "Q [ \"znaki\\net.png\" ]", question_check::Problem::Picture,
        "вопрос 1: картинка «znaki\\net.png» не найдена; табло покажет его без картинки. "
        "Проверьте имя в скобках и положите файл в папку с файлом вопросов; имя пишется от "
        "этой папки, например [znaki/stop.png].");
}

void PictureNamesTest::checkSaysWhatItFoundAndWhatToDo()
{
    QFETCH(QByteArray, line);
    QFETCH(int, problem);
    QFETCH(QString, text);
    const QString path = gameOf(line);
    QVERIFY(!path.isEmpty());
    const question_check::Result result = question_check::check(path);
    QVERIFY(!result.failure);
    QStringList found;
    for (const question_check::Finding& finding : result.findings)
        if (finding.problem == question_check::Problem::Picture ||
            finding.problem == question_check::Problem::PictureName)
            found << QStringLiteral("%1 %2 %3")
                         .arg(finding.line)
                         .arg(int(finding.problem))
                         .arg(finding.text);
    QCOMPARE(found, QStringList{QStringLiteral("1 %1 %2").arg(problem).arg(text)});
    // The report the host reads holds it too.
    QVERIFY(question_check::report(result, path).contains(text));
}

QTEST_MAIN(PictureNamesTest)
#include "test_picture_names.moc"
