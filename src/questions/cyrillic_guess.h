#pragma once

#include "questions/text_decoding.h"

#include <QByteArrayView>

#include <optional>
#include <vector>

// Which single-byte Cyrillic encoding a text that is not UTF-8 is in: Windows-1251 (the
// default), DOS 866 or KOI8-R. Each is tried on the text's bytes above ASCII, and the text
// is scored by how Russian it then reads: how often each letter comes in Russian, capitals
// inside words, symbols that Russian text hardly has (box drawing, currency signs). Windows-1251
// starts ahead by a margin, so that it is never left for another encoding on a short or odd
// text: the others win only on a clear lead.
//
// The project's own statistics rather than a general detector such as uchardet: on short
// Russian texts in Windows-1251 (a question and a one-word answer) uchardet names KOI8-R,
// MAC-CYRILLIC, IBM866 or a Western encoding for one file in five, and it tells no measure of
// how sure it is; the board must never read a Windows-1251 file in another encoding.
struct CyrillicGuess {
    text::Encoding encoding = text::Encoding::Windows1251; // the one to read the text in
    // Another encoding that reads better than Windows-1251 but not by enough to be sure: the
    // file is better refused than shown in either.
    std::optional<text::Encoding> likely;
    double lead = 0; // the best other encoding's score less Windows-1251's, margin included
};

// Looks at no more than about 16 KiB of the pieces, from their start: enough to be sure, and
// cheap beside the reading of a large file.
CyrillicGuess guessCyrillic(const std::vector<QByteArrayView>& pieces);
