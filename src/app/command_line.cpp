/*
 * Turns the program's arguments into one result: the options given with their values, at most one
 * file named on its own, or the text of the first error met. A single table of options drives the
 * lookup, decides whether an option takes a value, and supplies the lines of the help. The raw
 * arguments are first converted to a list without the program name, then read left to right, and
 * the lookups by option name work on the finished result. Nothing is printed here: help, version
 * and error texts go back to the caller as strings.
 */
#include "app/command_line.h"

#include "hostkeys/host_keys.h"
#include "questions/question_file.h"
#include "questions/spreadsheet_rows.h"

#include <algorithm>

namespace command_line {

namespace {

// clang-format off
const std::vector<Option> kOptions = {
//   name          argument           value    what it does
    {"--help",     Argument::None,     nullptr, "показать эту справку и выйти"},
    {"--version",  Argument::None,     nullptr, "показать версию программы и выйти"},
    {"--check",    Argument::Optional, "ФАЙЛ",
     "проверить файл вопросов (без ФАЙЛА — «tur» в текущей папке), не открывая табло: "
     "кодировка, концы строк, число вопросов и туров, каждая ошибка с номером строки; "
     "код выхода 0, если табло откроет файл, и 1, если откажется"},
    {"--edit",     Argument::Optional, "ФАЙЛ",
     "подготовить вопросы в редакторе, не открывая табло: вопросы и ответы таблицей по "
     "турам, картинки, проверка каждой строки и вид на табло; без ФАЙЛА — «tur» в текущей "
     "папке (создаётся при первом сохранении)"},
    {"--host-screen", Argument::None, nullptr,
     "открыть и пульт ведущего: второе окно с вопросом и ответом до того, как его покажет "
     "табло, и со всеми кнопками ведущего; при двух экранах табло идёт во весь экран на "
     "проектор, пульт — на другой экран"},
    {"--board-screen", Argument::Required, "N",
     "экран табло для пульта ведущего, если экранов два и больше: 1 — основной, 2 — "
     "следующий и так далее; без этого параметра — первый неосновной"},
    {"--resume",   Argument::None,     nullptr,
     "продолжить прерванную игру с ФАЙЛОМ вопросов (без него — с файлом «tur» этой "
     "папки) с места последнего действия; "
     "код выхода 1, если такой игры нет или файл с тех пор изменён"},
    {"--phones",   Argument::Optional, "АДРЕС",
     "включить телефоны в зале: телефон ведущего как пульт и кнопки команд, по Wi-Fi; "
     "АДРЕС — адрес ноутбука, на котором их ждать, можно с портом (127.0.0.1:8765), без "
     "него — все адреса ноутбука; QR-код для телефона ведущего — на пульте ведущего, "
     "который тогда открывается сразу"},
    {"--history",  Argument::None,     nullptr,
     "показать сыгранные до итогов игры, новые первыми: дата, файл вопросов, счёт и "
     "число неверных ответов"},
};
// clang-format on

const Option* find(const QString& name)
{
    // The whole name must match, so a shortened "--che" is unknown. Names are compared as Latin-1
    // here but printed as UTF-8 in the help, so they have to stay ASCII. The pointer returned
    // points into the constant table.
    const auto found = std::find_if(kOptions.begin(), kOptions.end(),
                                    [&](const Option& o) { return name == QLatin1String(o.name); });
    return found == kOptions.end() ? nullptr : &*found;
}

bool looksLikeOption(const QString& argument)
{
    // A lone "-" is not an option and goes on to takeFile, which refuses it. Anything longer that
    // starts with a dash is one, so a file called "-tur" has to be written "--check=-tur" or come
    // after "--".
    return argument.startsWith(QLatin1Char('-')) && argument.size() > 1;
}

// A text broken at spaces into lines of at most `width` characters, each indented.
QString wrapped(const QString& text, int indent, int width)
{
    const QString margin(indent, QLatin1Char(' '));
    QString out;
    QString line;
    // The width includes the indent: with 6 and 80 a line holds 74 characters. After 70 characters
    // a word of 3 still fits (6 + 70 + 1 + 3 = 80), one of 4 starts the next line. A word longer
    // than the room left by the indent is not split and sticks out. Runs of spaces become one.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && indent + line.size() + 1 + word.size() > width) {
            out += margin + line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        out += margin + line + QLatin1Char('\n');
    return out;
}

// The single-byte encodings the board tells apart, by the names the host knows them by.
QString singleByteEncodings()
{
    return QStringLiteral("%1, %2 и %3")
        .arg(encodingNameOf(text::Encoding::Windows1251), encodingNameOf(text::Encoding::Cp866),
             encodingNameOf(text::Encoding::Koi8R));
}

Parsed failed(const QString& error)
{
    // Starts from a fresh result, so what was read before the error is not handed on with it.
    Parsed parsed;
    parsed.error = error;
    return parsed;
}

} // namespace

const std::vector<Option>& options() { return kOptions; }

QString Parsed::value(const char* name) const
{
    // An option that was not given and one given without a value both come back empty; only
    // `given` tells them apart.
    const auto found = given.find(QString::fromUtf8(name));
    return found == given.end() ? QString() : found->second;
}

QString Parsed::fileFor(const char* name) const
{
    // Makes "--check tur" and "tur --check" mean the same: in the first the name is the option's
    // value, in the second it is the file named on its own.
    const QString own = value(name);
    return own.isEmpty() ? file : own;
}

namespace {

// The question file named on its own; one only, and not "-": the board reads no standard input.
bool takeFile(Parsed& parsed, const QString& argument)
{
    // An empty `file` means that none has been named yet, so an empty argument must be refused:
    // stored, it would let a second file pass unnoticed.
    if (!parsed.file.isEmpty() || argument.isEmpty() || argument == QLatin1String("-"))
        return false;
    parsed.file = argument;
    return true;
}

// A file named on its own besides one an option names is one too many.
QString secondFileFault(const Parsed& parsed)
{
    // Only options whose value is a file are listed; the address of --phones may stand beside a
    // question file.
    for (const char* option : {"--check", "--edit"})
        if (!parsed.file.isEmpty() && !parsed.value(option).isEmpty())
            return QStringLiteral("лишний аргумент «%1»").arg(parsed.file);
    return {};
}

} // namespace

Parsed parse(const QStringList& arguments)
{
    Parsed parsed;
    bool optionsEnded = false;
    // Counted by index because an option may also consume the argument after it.
    for (qsizetype n = 0; n < arguments.size(); ++n) {
        const QString& argument = arguments[n];
        // Only the first "--" is dropped. After it every argument is a file name, even "--help" or
        // another "--".
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !looksLikeOption(argument)) {
            if (!takeFile(parsed, argument))
                return failed(QStringLiteral("лишний аргумент «%1»").arg(argument));
            continue;
        }
        // Split at the first "=", so "--check=a=b" gives the value "a=b".
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? argument : argument.left(equals);
        const Option* option = find(name);
        if (!option)
            return failed(QStringLiteral("неизвестный параметр «%1»").arg(name));
        if (parsed.given.count(name))
            return failed(QStringLiteral("параметр «%1» указан дважды").arg(name));
        QString value;
        if (equals >= 0) {
            if (option->argument == Argument::None)
                return failed(QStringLiteral("параметр «%1» не принимает значения").arg(name));
            value = argument.mid(equals + 1);
        } else if (option->argument == Argument::Required) {
            // A required value is the next argument whatever it looks like, even with a leading
            // dash. Whether it makes sense is not checked here.
            if (n + 1 == arguments.size())
                return failed(QStringLiteral("параметру «%1» нужно значение %2")
                                  .arg(name, QString::fromUtf8(option->argumentName)));
            value = arguments[++n];
        } else if (option->argument == Argument::Optional && n + 1 < arguments.size() &&
                   !looksLikeOption(arguments[n + 1])) {
            // An optional value is taken only if the next argument does not look like an option:
            // "--check --edit" leaves --check without one, and so does "--check -- tur", where
            // "tur" becomes the file.
            value = arguments[++n];
        }
        // Stored even when the value is empty, since the entry itself records that the option was
        // given and lets a repeat be refused.
        parsed.given[name] = value;
    }
    // Has to wait for the end of the loop, because the lone file may stand before or after the
    // option.
    if (const QString fault = secondFileFault(parsed); !fault.isEmpty())
        return failed(fault);
    return parsed;
}

QStringList argumentsOf(int argc, char** argv)
{
    QStringList out;
    for (int n = 1; n < argc; ++n)
        out << QString::fromLocal8Bit(argv[n]);
    return out;
}

QString helpText()
{
    // The places are filled by number, not by order in the text: %2, the encodings, comes before
    // %1, the import command. The keys' text is joined on after the filling, so a percent sign in
    // it is left alone.
    QString text =
        QStringLiteral(
            "Использование: triviada [ПАРАМЕТР]... [ФАЙЛ]\n"
            "ТРИВИАДА — табло викторины по правилам дорожного движения для двух команд.\n"
            "\n"
            "Табло читает вопросы из ФАЙЛА, а без него — из файла «tur» в текущей папке,\n"
            "и открывает окно; картинки к вопросам ищутся в папке файла вопросов.\n"
            "В файле вопрос и ответ стоят на соседних строках: не больше 100 пар (200 строк),\n"
            "число строк чётное; концы строк LF, CR LF или CR. Кодировки: UTF-8 (с меткой BOM\n"
            "или без), UTF-16 LE и BE (с меткой или без, как «Юникод» Блокнота и «Текст\n"
            "в Юникоде» Excel), %2; строки файла в UTF-8\n"
            "и строки в однобайтовой кодировке читаются каждая в своей.\n"
            "Таблица (CSV Excel, LibreOffice Calc, Google Таблиц) и веб-страница — не файл\n"
            "вопросов: таблицу берёт «%1» редактора (triviada --edit).\n"
            "Если файла нет или он неправилен, табло не открывается, а программа сообщает "
            "причину.\n"
            "\n"
            "Игра: номер открывает вопрос и обратный отсчёт; ОТВЕТ показывает ответ;\n"
            "1 КОМАНДА, 2 КОМАНДА или НЕВЕРНО засчитывают его; СЛЕДУЮЩИЙ ТУР открывает\n"
            "следующие семь вопросов; ИТОГИ показывают счёт; ВЫХОД завершает программу.\n"
            "\n")
            .arg(QString::fromUtf8(kImportCommandName), singleByteEncodings()) +
        hostkeys::helpKeysText() +
        QStringLiteral("\n"
                       "Каждая игра записывается в журнал в $XDG_STATE_HOME/triviada\n"
                       "(~/.local/state/triviada); хранятся последние 20 игр.\n"
                       "\n"
                       "Параметры:\n");
    // A new entry in the table appears in the help by itself: brackets mark an optional value, as
    // in "--check [ФАЙЛ]", and a required one stands bare, as in "--board-screen N".
    for (const Option& option : kOptions) {
        QString usage = QString::fromUtf8(option.name);
        if (option.argument == Argument::Optional)
            usage += QStringLiteral(" [%1]").arg(QString::fromUtf8(option.argumentName));
        else if (option.argument == Argument::Required)
            usage += QStringLiteral(" %1").arg(QString::fromUtf8(option.argumentName));
        text +=
            QStringLiteral("  %1\n").arg(usage) + wrapped(QString::fromUtf8(option.help), 6, 80);
    }
    text += QStringLiteral("\nКоды выхода: 0 — всё в порядке, 1 — файл вопросов не подходит, "
                           "2 — ошибка в параметрах.\n"
                           "Подробнее: man triviada\n");
    return text;
}

// The version is joined to its neighbours during compilation, so the macro must be a string
// literal.
QString versionText() { return QStringLiteral("triviada " TRIVIADA_VERSION "\n"); }

QString usageError(const QString& error)
{
    // Adds the program's name in front and the full stop behind, so error texts are written
    // without either.
    return QStringLiteral("triviada: %1. Справка: triviada --help\n").arg(error);
}

} // namespace command_line
