#pragma once

#include "board/decoded_picture.h"

#include <QImage>
#include <QObject>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <memory>

// An animated picture played where it is shown: a timer on the window's thread that only
// hands `show` the next frame, made ready long before; nothing is decoded or scaled here.
// Each frame stays its own delay; the animation plays as often as its file says and then
// stays at its last frame, as browsers do.
class PicturePlayer : public QObject {
    Q_OBJECT
  public:
    explicit PicturePlayer(std::function<void(const QImage&)> show, QObject* parent = nullptr);

    // Plays `animation` from its first frame; the one playing already plays on. None stops.
    void play(std::shared_ptr<const PictureAnimation> animation);
    // The frame shown now; none while nothing plays.
    const QImage* frame() const;

  private:
    void next();

    std::function<void(const QImage&)> show_;
    std::shared_ptr<const PictureAnimation> animation_;
    std::size_t frame_ = 0;
    int played_ = 0;
    QTimer timer_;
};
