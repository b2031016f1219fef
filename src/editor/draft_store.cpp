/*
 * Keeps a question file's unsaved edits as one compact JSON object in a file of its own, named
 * from a hash of the question file's absolute path. Writing makes the folders, turns the rows and
 * settings into JSON and replaces the old draft. Reading goes the other way and checks each part,
 * giving up the whole draft at the first part that does not fit.
 */
#include "editor/draft_store.h"

#include "files/replace_file.h"
#include "files/state_folder.h"
#include "files/system_error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <sys/stat.h>

namespace editor {

namespace {

// The keys of a draft, each once.
const QString kFile = QStringLiteral("file");
const QString kRows = QStringLiteral("rows");
const QString kQuestion = QStringLiteral("question");
const QString kAnswer = QStringLiteral("answer");
const QString kQuestionPicture = QStringLiteral("questionPicture");
const QString kAnswerPicture = QStringLiteral("answerPicture");
const QString kSettings = QStringLiteral("settings"); // the settings file's text

// A draft is a few kilobytes; one far larger is no draft of ours.
constexpr qint64 kMostBytes = 16 << 20;

QJsonObject jsonOf(const Row& row)
{
    return QJsonObject{{kQuestion, row.question},
                       {kAnswer, row.answer},
                       {kQuestionPicture, row.questionPicture},
                       {kAnswerPicture, row.answerPicture}};
}

// A value that is not an object turns into an empty one here, so it fails at the first key. An
// empty string passes; a missing key or a number does not.
std::optional<Row> rowOf(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    for (const QString& key : {kQuestion, kAnswer, kQuestionPicture, kAnswerPicture})
        if (!object.value(key).isString())
            return std::nullopt;
    return Row{object.value(kQuestion).toString(), object.value(kAnswer).toString(),
               object.value(kQuestionPicture).toString(), object.value(kAnswerPicture).toString()};
}

// The settings a draft keeps; none is a draft from before they were kept, and a text with a
// fault in it is no draft of ours.
std::optional<std::optional<game_settings::Settings>> settingsOf(const QJsonObject& draft)
{
    const QJsonValue value = draft.value(kSettings);
    // The outer optional tells whether the draft can be used, the inner one whether it holds
    // settings. A missing key therefore gives a full outer and an empty inner one, and the rows
    // are still restored.
    if (value.isUndefined())
        return std::optional<game_settings::Settings>();
    if (!value.isString())
        return std::nullopt;
    const game_settings::Outcome read = game_settings::parse(value.toString().toUtf8());
    if (!read.findings.empty())
        return std::nullopt;
    return std::optional<game_settings::Settings>(read.settings);
}

} // namespace

// Links are not resolved: a question file opened through a link has a draft apart from the one
// under its real path.
DraftStore::DraftStore(const QString& gameFile, QString folder)
    : gameFile_(QFileInfo(gameFile).absoluteFilePath())
{
    const QByteArray hash =
        QCryptographicHash::hash(gameFile_.toUtf8(), QCryptographicHash::Sha256).toHex();
    // 32 hex digits are the first 16 of the hash's 32 bytes. Should two paths share them, read()
    // still tells them apart by the path kept inside the draft.
    key_ = QString::fromLatin1(hash.left(32));
    path_ = QStringLiteral("%1/%2.json").arg(folder, key_);
}

// Works from the top down: with only /a there, /a/b/c first asks for /a/b, then makes itself. The
// recursion ends at a folder that exists or at a path that is its own parent, as / is.
bool makePrivateFolders(const QString& path, QString* reason)
{
    if (QFileInfo(path).isDir())
        return true;
    const QString above = QFileInfo(path).path();
    if (above != path && !makePrivateFolders(above, reason))
        return false;
    // Another process may make the folder after the check above, so one already there counts as
    // made.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || errno == EEXIST)
        return true;
    *reason = files::systemReason(errno);
    return false;
}

QString DraftStore::standardFolder() { return files::stateFolder() + QStringLiteral("/drafts"); }

bool DraftStore::write(const Draft& draft, QString* error) const
{
    QString reason;
    const QString folder = QFileInfo(path_).path();
    if (!makePrivateFolders(folder, &reason)) {
        if (error)
            *error = QStringLiteral("Не удалось создать папку черновиков «%1» (%2). Пока файл "
                                    "вопросов не сохранён, после сбоя правки могут пропасть.")
                         .arg(folder, reason);
        return false;
    }
    QJsonArray array;
    for (const Row& row : draft.rows)
        array.append(jsonOf(row));
    QJsonObject kept{{kFile, gameFile_}, {kRows, array}};
    // Without settings the key is left out, which settingsOf() reads as none.
    if (draft.settings)
        kept.insert(kSettings, QString::fromUtf8(game_settings::write(*draft.settings)));
    files::Replacing how;
    how.newFileMode = 0600; // the user's edits are for the user alone
    const std::optional<files::Failure> failure =
        files::replaceFile(path_, QJsonDocument(kept).toJson(QJsonDocument::Compact), how);
    if (failure && error)
        *error = QStringLiteral("Черновик правок «%1» не записан: %2. Пока файл вопросов не "
                                "сохранён, после сбоя правки могут пропасть.")
                     .arg(path_, failure->text());
    return !failure;
}

std::optional<Draft> DraftStore::read() const
{
    QFile file(path_);
    // The size is looked at before anything is read, so a huge file is not loaded.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMostBytes)
        return std::nullopt;
    QJsonParseError parsed{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject draft = document.object();
    if (draft.value(kFile).toString() != gameFile_ || !draft.value(kRows).isArray())
        return std::nullopt;
    Rows rows;
    for (const QJsonValue& value : draft.value(kRows).toArray()) {
        std::optional<Row> row = rowOf(value);
        if (!row)
            return std::nullopt;
        rows.push_back(std::move(*row));
    }
    const auto settings = settingsOf(draft);
    if (int(rows.size()) > kMaxRows || !settings)
        return std::nullopt;
    return Draft(std::move(rows), *settings);
}

void DraftStore::remove() const { QFile::remove(path_); }

} // namespace editor
