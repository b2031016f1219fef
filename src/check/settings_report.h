#pragma once

#include "questions/game_settings.h"

#include <QString>

// What --check says of a game's settings file: where it is, what it sets, and each fault of it
// with its line, as a question's findings are told.
namespace question_check {

QString settingsReport(const game_settings::Outcome& settings, const QString& questionFile);

} // namespace question_check
