#include "questions/cyrillic_guess.h"

#include "questions/russian_letter_pairs.h"

#include <algorithm>

namespace {

using text::Encoding;

constexpr qsizetype kMostBytes = qsizetype(16) << 10;
// What Windows-1251 starts ahead by, and the lead another encoding needs to be read in.
constexpr double kWindows1251Margin = 8;
constexpr double kSureLead = 12;
// Scores of what is not a letter, and of a capital right after a small letter.
constexpr double kPunctuation = -5.5;
constexpr double kOddSymbol = -12;
constexpr double kCapitalInsideWord = -6;

// The letter's place among а to я, ё taken for е; -1 for what is not a Russian letter.
int letterIndex(char16_t c, bool* capital)
{
    *capital = (c >= 0x0410 && c <= 0x042F) || c == 0x0401;
    if (c >= 0x0410 && c <= 0x042F)
        return c - 0x0410;
    if (c >= 0x0430 && c <= 0x044F)
        return c - 0x0430;
    if (c == 0x0401 || c == 0x0451)
        return 5;
    return -1;
}

bool isPunctuation(char16_t c)
{
    switch (c) {
    case 0x00A0: // no-break space
    case 0x00AB: // «
    case 0x00BB: // »
    case 0x2013: // –
    case 0x2014: // —
    case 0x2026: // …
    case 0x2116: // №
    case 0x201C: // “
    case 0x201D: // ”
    case 0x201E: // „
    case 0x2018: // ‘
    case 0x2019: // ’
    case 0x00B0: // °
        return true;
    default: return false;
    }
}

// How likely the pieces are as Russian text when read in `encoding`, as a logarithm: each
// letter by how often it follows the one before it (or starts a word), each other character
// above ASCII by how rare it is in Russian text.
double score(const std::vector<QByteArrayView>& pieces, Encoding encoding)
{
    constexpr int kWordStart = kRussianLetters;
    double total = 0;
    qsizetype looked = 0;
    for (QByteArrayView piece : pieces) {
        if (looked >= kMostBytes)
            break;
        piece.truncate(std::min(piece.size(), kMostBytes - looked));
        looked += piece.size();
        int before = kWordStart;
        bool afterSmall = false;
        for (char ch : piece) {
            const auto b = static_cast<unsigned char>(ch);
            if (b < 0x80) {
                afterSmall = b >= 'a' && b <= 'z';
                before = kWordStart;
                continue;
            }
            const char16_t c = text::singleByte(b, encoding);
            bool capital = false;
            const int letter = letterIndex(c, &capital);
            if (letter < 0) {
                total += isPunctuation(c) ? kPunctuation : kOddSymbol;
                afterSmall = false;
                before = kWordStart;
                continue;
            }
            total -= kLetterPairs[before][letter] / 10.0;
            if (capital && afterSmall)
                total += kCapitalInsideWord;
            afterSmall = !capital;
            before = letter;
        }
    }
    return total;
}

} // namespace

CyrillicGuess guessCyrillic(const std::vector<QByteArrayView>& pieces)
{
    const double windows1251 = score(pieces, Encoding::Windows1251) + kWindows1251Margin;
    CyrillicGuess guess;
    Encoding best = Encoding::Cp866;
    double bestScore = score(pieces, best);
    if (const double koi8 = score(pieces, Encoding::Koi8R); koi8 > bestScore) {
        best = Encoding::Koi8R;
        bestScore = koi8;
    }
    guess.lead = bestScore - windows1251;
    if (guess.lead <= 0)
        return guess;
    if (guess.lead >= kSureLead)
        guess.encoding = best;
    else
        guess.likely = best;
    return guess;
}
