#pragma once

#include "board/decoded_picture.h"
#include "board/picture_opener.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class PictureJob;

// One picture read and decoded for a caller on the window's thread, which never waits for it:
// its file opened on a thread of its own (picture_opener.h), decoded by a picture child
// (picture_job.h), and `done` called on this object's thread with the picture or why not.
// Going away ends the child at once and leaves an open still waiting unheard; `done` may not
// destroy the request (deleteLater() may).
class PictureRequest : public QObject {
    Q_OBJECT
  public:
    PictureRequest(const QString& folder, const QString& name, QSize box,
                   std::function<void(DecodedPicture)> done, QObject* parent = nullptr);
    ~PictureRequest() override;

  private:
    void opened(PictureOpener::Opened opened);

    QSize box_;
    std::function<void(DecodedPicture)> done_;
    std::unique_ptr<PictureJob> job_;
    PictureOpener opener_;
};
