#pragma once

#include <QString>

// Control characters in a text from the question file (NUL, the other C0 controls and DEL;
// the file's line breaks never reach a text) are shown as the visible symbols of Unicode's
// Control Pictures block: U+2400 plus the code for C0, U+2421 for DEL. A tab, which hosts type
// as white space, is shown as a space. The board draws the symbols and hands the same text to a
// screen reader, so both see every character and neither is cut short at a NUL. The game itself
// keeps the raw texts.
namespace control_pictures {

bool isControl(QChar c);
// The symbol that stands for control character c (a space for a tab).
QChar pictureOf(QChar c);
// The text with every control character replaced by its symbol; the text itself, shared,
// when it has none.
QString shown(const QString& text);

} // namespace control_pictures
