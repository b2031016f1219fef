/*
 * Steps through an animation's frames with a single-shot timer, armed again for each frame with
 * that frame's own delay. play() does not call show_; the caller draws the first frame itself from
 * frame().
 */
#include "board/picture_player.h"

PicturePlayer::PicturePlayer(std::function<void(const QImage&)> show, QObject* parent)
    : QObject(parent), show_(std::move(show))
{
    timer_.setSingleShot(true);
    // A frame is due at its delay, not at the nearest 5 % the coarse timers allow.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &PicturePlayer::next);
}

void PicturePlayer::play(std::shared_ptr<const PictureAnimation> animation)
{
    if (animation == animation_)
        return;
    animation_ = std::move(animation);
    frame_ = 0;
    played_ = 0;
    timer_.stop();
    if (animation_)
        timer_.start(animation_->delays.front());
}

const QImage* PicturePlayer::frame() const
{
    return animation_ ? &animation_->frames[frame_] : nullptr;
}

void PicturePlayer::next()
{
    if (!animation_)
        return;
    if (++frame_ == animation_->frames.size()) {
        ++played_;
        // With 3 frames and plays 2, the first wrap goes back to frame 0; the second stays at
        // frame 2 with the timer unarmed. Zero plays loops forever.
        if (animation_->plays != 0 && played_ >= animation_->plays) {
            frame_ = animation_->frames.size() - 1;
            return;
        }
        frame_ = 0;
    }
    show_(animation_->frames[frame_]);
    timer_.start(animation_->delays[frame_]);
}
