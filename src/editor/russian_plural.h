#pragma once

#include <QString>

namespace editor {

// The word for `count` things in Russian: `one` for 1, 21, 101 ("вопрос"), `few` for 2–4,
// 22–24 ("вопроса"), `many` for 0, 5–20, 25–30, 111 ("вопросов").
QString russianPlural(qint64 count, const char* one, const char* few, const char* many);

// The count and its word: "3 вопроса".
QString countOf(qint64 count, const char* one, const char* few, const char* many);

} // namespace editor
