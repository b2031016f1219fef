/*
 * Takes slow file work off the calling thread. A public call becomes a job in a queue; the worker,
 * living on its own thread, takes jobs from the front one at a time and posts results back to the
 * EditorDisk object, which emits them as signals on its own thread. The queue is what the two
 * threads share, under the mutex. Because the order is kept, a draft dropped after a save is asked
 * for is removed only once that save has been tried.
 */
#include "editor/editor_disk.h"

#include "editor/draft_store.h"
#include "editor/spreadsheet_import.h"

#include <QFile>
#include <QFileInfo>

#include <deque>
#include <mutex>

namespace editor {

namespace {

// A spreadsheet of a hundred questions is some kilobytes; a file far larger is not one.
constexpr qint64 kMostImportBytes = 64 << 20;

// One request with all it needs, held by value so that the caller may change its rows at once.
// `ticket` comes back with saved(), so an answer can be matched to its request.
struct Job {
    enum class Kind { Save, Draft, DropDraft, Open, Import, Look };
    Kind kind = Kind::Save;
    QString path;
    Rows rows;
    int ticket = 0;
    SaveOptions options = {};
    std::optional<game_settings::Settings> settings = {}; // a draft's
};

} // namespace

// Runs the jobs in the order they came, one at a time, on the disk's thread. A draft that
// comes while the last job waiting is a draft of the same file takes that one's place.
class EditorDisk::Worker : public QObject {
  public:
    explicit Worker(EditorDisk* disk) : disk_(disk) {}

    void add(Job job)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // With a save and then a draft of the same file waiting, a newer draft overwrites the
            // older in place. With a draft and then a save waiting, it goes to the end, so it
            // never overtakes the save. No drain is asked for, as a queue that is not empty has
            // one coming or running.
            if (job.kind == Job::Kind::Draft && !jobs_.empty() &&
                jobs_.back().kind == Job::Kind::Draft && jobs_.back().path == job.path) {
                jobs_.back().rows = std::move(job.rows);
                jobs_.back().settings = std::move(job.settings);
                return;
            }
            jobs_.push_back(std::move(job));
            if (jobs_.size() > 1)
                return; // a drain is on its way
        }
        // An add while the last job runs finds the queue empty and posts another drain; that one
        // may find nothing left and just returns.
        QMetaObject::invokeMethod(
            this, [this] { drain(); }, Qt::QueuedConnection);
    }

    void drain()
    {
        for (;;) {
            Job job;
            {
                // The lock is held only to take the job, not to run it, so add() does not wait for
                // the disk.
                const std::lock_guard<std::mutex> lock(mutex_);
                if (jobs_.empty())
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            run(job);
        }
    }

  private:
    // `emitting` runs on the disk's own thread, unless the disk is gone by then.
    template <typename Emitting>
    void report(Emitting emitting)
    {
        QMetaObject::invokeMethod(disk_, emitting, Qt::QueuedConnection);
    }

    void run(const Job& job)
    {
        EditorDisk* disk = disk_;
        switch (job.kind) {
        case Job::Kind::Save: {
            const SaveOutcome outcome = saveAtomically(job.path, turBytes(job.rows), job.options);
            report([disk, ticket = job.ticket, outcome] { emit disk->saved(ticket, outcome); });
            break;
        }
        case Job::Kind::Draft: {
            QString error;
            const DraftStore draft(job.path);
            if (draft.write(Draft(job.rows, job.settings), &error))
                report([disk, path = draft.path()] { emit disk->draftKept(path); });
            else
                report([disk, error] { emit disk->draftFailed(error); });
            break;
        }
        case Job::Kind::DropDraft: DraftStore(job.path).remove(); break;
        case Job::Kind::Open: {
            // The version before the rows: a file changed in between is told as changed at
            // the next look or save, never taken for the one read.
            const DiskVersion version = versionOf(job.path);
            std::variant<OpenedGame, OpenFailure> opened = openGameFile(job.path);
            if (auto* game = std::get_if<OpenedGame>(&opened))
                report([disk, path = job.path, game = *game, version] {
                    emit disk->opened(path, game, version);
                });
            else
                report([disk, path = job.path, failure = std::get<OpenFailure>(opened)] {
                    emit disk->openFailed(path, failure);
                });
            break;
        }
        case Job::Kind::Import: import(job.path); break;
        case Job::Kind::Look:
            // versionOf() is called here, while the capture is made, so the file is read on the
            // worker's thread and only the result travels.
            report([disk, path = job.path, version = versionOf(job.path)] {
                emit disk->looked(path, version);
            });
            break;
        }
    }

    void import(const QString& path)
    {
        EditorDisk* disk = disk_;
        const QString absolute = QFileInfo(path).absoluteFilePath();
        const auto failed = [&](const QString& message) {
            report([disk, path, message] { emit disk->importFailed(path, message); });
        };
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return failed(QStringLiteral("Не удаётся открыть таблицу «%1» (%2).")
                              .arg(absolute, file.errorString()));
        if (file.size() > kMostImportBytes)
            return failed(
                QStringLiteral("Файл «%1» слишком велик для таблицы вопросов.").arg(absolute));
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return failed(QStringLiteral("Ошибка чтения таблицы «%1» (%2).")
                              .arg(absolute, file.errorString()));
        std::variant<ImportedRows, QString> read = importSpreadsheet(bytes, absolute);
        if (const auto* message = std::get_if<QString>(&read))
            return failed(*message);
        report([disk, path, rows = std::get<ImportedRows>(read)] {
            emit disk->imported(path, rows.rows, rows.notes);
        });
    }

    EditorDisk* disk_;
    std::mutex mutex_;
    std::deque<Job> jobs_;
};

// The worker gets no parent, since Qt does not move an object with a parent to another thread; the
// destructor deletes it.
EditorDisk::EditorDisk(QObject* parent) : QObject(parent), worker_(new Worker(this))
{
    qRegisterMetaType<editor::Row>();
    qRegisterMetaType<editor::Rows>();
    qRegisterMetaType<editor::SaveOutcome>();
    qRegisterMetaType<editor::OpenedGame>();
    qRegisterMetaType<editor::OpenFailure>();
    qRegisterMetaType<editor::DiskVersion>();
    thread_.setObjectName(QStringLiteral("editor disk"));
    worker_->moveToThread(&thread_);
    thread_.start();
}

EditorDisk::~EditorDisk()
{
    // Every job asked for is done, a draft included, before the thread ends.
    QMetaObject::invokeMethod(
        worker_,
        [this] {
            // quit() comes only once the queue is empty, so the wait() below lasts as long as all
            // the jobs left.
            worker_->drain();
            thread_.quit();
        },
        Qt::QueuedConnection);
    thread_.wait();
    // The thread has ended, so no job uses the worker any more. Reports still queued for this
    // object are dropped with it, and their signals are not emitted.
    delete worker_;
}

void EditorDisk::save(const QString& path, const Rows& rows, int ticket, const SaveOptions& options)
{
    worker_->add({Job::Kind::Save, path, rows, ticket, options});
}

void EditorDisk::keepDraft(const QString& gameFile, const Rows& rows,
                           const std::optional<game_settings::Settings>& settings)
{
    worker_->add({Job::Kind::Draft, gameFile, rows, 0, {}, settings});
}

void EditorDisk::dropDraft(const QString& gameFile)
{
    // Queued behind any draft still waiting, so it removes what that one writes; deleting at once
    // would let the old draft come back.
    worker_->add({Job::Kind::DropDraft, gameFile, {}});
}

void EditorDisk::open(const QString& path) { worker_->add({Job::Kind::Open, path, {}}); }

void EditorDisk::import(const QString& path) { worker_->add({Job::Kind::Import, path, {}}); }

void EditorDisk::look(const QString& path) { worker_->add({Job::Kind::Look, path, {}}); }

} // namespace editor
