#include "keys/held_keys.h"

#include <QKeyEvent>

namespace {

// The physical key where the platform names it, else the key Qt made of it (an event made
// by a program, which has no scan code), kept apart from every scan code.
quint64 keyOf(const QKeyEvent& event)
{
    if (event.nativeScanCode())
        return event.nativeScanCode();
    return (quint64(1) << 32) | quint32(event.key());
}

} // namespace

bool HeldKeys::isNewPress(const QKeyEvent& press)
{
    const quint64 key = keyOf(press);
    const bool wasDown = down_.contains(key);
    down_.insert(key);
    return !wasDown && !press.isAutoRepeat();
}

// A release marked as a repeat's is followed by a press marked so too.
void HeldKeys::release(const QKeyEvent& release) { down_.remove(keyOf(release)); }
