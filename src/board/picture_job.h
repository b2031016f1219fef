#pragma once

#include "board/picture_decoder.h"
#include "questions/picture_file.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QSize>
#include <QTimer>

#include <functional>

// One picture decoded by a picture child (questions/picture_wire.h), never waited for: the
// child is started at once with the opened file as its only input, and `done` is called on
// this object's thread once it has answered, failed, or been ended. A child that takes longer
// than kTimeLimitMs by the clock is ended; one that crashes, overruns its limits or answers
// what is no answer gives a DecodingEnded failure. Going away ends the child at once; `done`
// may not destroy the job (deleteLater() may).
class PictureJob : public QObject {
    Q_OBJECT
  public:
    static constexpr int kTimeLimitMs = 5000;

    // Takes `opened`'s descriptor, which is closed once the child has it.
    PictureJob(const OpenedPicture& opened, QSize box, std::function<void(DecodedPicture)> done,
               QObject* parent = nullptr);
    ~PictureJob() override;

    bool running() const { return !over_; }

  private:
    void read();
    void ended(int code, QProcess::ExitStatus status);
    void failedToStart(QProcess::ProcessError error);
    void finish(DecodedPicture picture);

    QSize box_;
    std::function<void(DecodedPicture)> done_;
    QProcess process_;
    QTimer clock_;
    QByteArray reply_;
    bool over_ = false;
    bool late_ = false;
    bool oversized_ = false;
};
