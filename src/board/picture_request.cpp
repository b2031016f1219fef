/*
 * Opens one picture file, then hands it to a PictureJob to decode at the box size, and passes the
 * result, or the failure of the open, to the caller's callback.
 */
#include "board/picture_request.h"

#include "board/picture_job.h"

#include <unistd.h>

PictureRequest::PictureRequest(const QString& folder, const QString& name, QSize box,
                               std::function<void(DecodedPicture)> done, QObject* parent)
    : QObject(parent), box_(box), done_(std::move(done))
{
    opener_.open(folder, name,
                 [this](PictureOpener::Opened opened) { this->opened(std::move(opened)); });
}

// Defined here because unique_ptr needs the complete PictureJob to delete it.
PictureRequest::~PictureRequest() = default;

void PictureRequest::opened(PictureOpener::Opened opened)
{
    if (const auto* failure = std::get_if<PictureFailure>(&opened.picture))
        return done_(*failure);
    job_ = std::make_unique<PictureJob>(std::get<OpenedPicture>(opened.picture), box_,
                                        [this](DecodedPicture picture) { done_(picture); });
}
