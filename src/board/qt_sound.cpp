/*
 * A sound service that accepts play requests and does nothing with them.
 */
#include "qt_sound.h"

QtSound::QtSound() = default;
QtSound::~QtSound() = default;
void QtSound::play(const QString&) {}
