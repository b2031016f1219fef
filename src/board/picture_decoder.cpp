/*
 * Decodes a list of pictures in child processes, a limited number at a time, and returns the
 * results in the order of the names. Batch::launch() opens files and starts a PictureJob for each
 * distinct one; a job's callback stores its result by index and calls launch() again to fill the
 * freed place. The caller waits in a local event loop, which the last callback quits.
 */
#include "board/picture_decoder.h"

#include "board/picture_job.h"
#include "questions/picture_opening.h"

#include <QEventLoop>

#include <unistd.h>

#include <map>
#include <memory>

namespace {

// The run of one call: the pictures still to start, the children running, the results.
struct Batch {
    // A limit below 1 is raised to 1, since launch() would otherwise start nothing.
    Batch(const QString& folder_, const QStringList& names_, QSize box_, int atOnce_)
        : folder(folder_), names(names_), box(box_), atOnce(std::max(1, atOnce_)),
          results(std::size_t(names_.size()))
    {
    }

    const QString& folder;
    const QStringList& names;
    QSize box;
    int atOnce;
    std::vector<DecodedPicture> results;
    // Finished jobs stay here until the batch goes, because a job may not be destroyed from its
    // own callback.
    std::vector<std::unique_ptr<PictureJob>> jobs;
    std::map<QString, std::size_t> firstOfPath;              // a file's first name, by its path
    std::vector<std::pair<std::size_t, std::size_t>> copies; // (name, first name of its file)
    std::size_t next = 0;
    int running = 0;
    QEventLoop loop;

    void launch()
    {
        while (running < atOnce && next < std::size_t(names.size())) {
            const std::size_t n = next++;
            // The result stays a default DecodedPicture, which is a null QImage.
            if (names[qsizetype(n)].isEmpty())
                continue;
            std::variant<OpenedPicture, PictureFailure> opened =
                openPicture(folder, names[qsizetype(n)]);
            if (auto* failure = std::get_if<PictureFailure>(&opened)) {
                results[n] = *failure;
                continue;
            }
            const OpenedPicture& picture = std::get<OpenedPicture>(opened);
            // A path seen before starts no job, so its descriptor has to be closed here.
            if (const auto [first, isNew] = firstOfPath.emplace(picture.path, n); !isNew) {
                ::close(picture.fd);
                copies.emplace_back(n, first->second);
                continue;
            }
            ++running;
            jobs.push_back(std::make_unique<PictureJob>(picture, box, [this, n](DecodedPicture p) {
                results[n] = std::move(p);
                --running;
                launch();
                if (running == 0)
                    loop.quit();
            }));
        }
    }
};

} // namespace

std::vector<DecodedPicture> loadPictures(const QString& folder, const QStringList& names, QSize box,
                                         int atOnce)
{
    Batch batch(folder, names, box, atOnce);
    batch.launch();
    // With no job started, no callback would ever quit the loop.
    if (batch.running > 0)
        batch.loop.exec();
    // Copied only now, when each first result is final, whether image or failure.
    for (const auto& [copy, first] : batch.copies)
        batch.results[copy] = batch.results[first];
    return std::move(batch.results);
}

DecodedPicture loadPicture(const QString& folder, const QString& name, QSize box)
{
    return loadPictures(folder, {name}, box, 1).front();
}
