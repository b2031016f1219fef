#pragma once

#include "journal/journal.h"
#include "journal/journal_folder.h"

#include <QString>

#include <variant>

struct GameToResume {
    QString journal; // its path
    journal::Contents contents;
};

// The newest unfinished game of the question file `questions` (the same path) among the
// journals of `folder`, provided the file still has the bytes it was played with. Otherwise
// the reason there is nothing to carry on, in Russian, naming the question file and the
// journal (or the folder when no journal is of that file). A journal that names the file
// but cannot be read to its last whole event is refused, never half carried on.
std::variant<GameToResume, QString> findGameToResume(const JournalFolder& folder,
                                                     const journal::QuestionFile& questions);
