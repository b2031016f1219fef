#include "board/control_pictures.h"

#include <algorithm>

namespace control_pictures {

namespace {

constexpr char16_t kLastC0 = 0x1F;
constexpr char16_t kDelete = 0x7F;
constexpr char16_t kPicturesStart = 0x2400;
constexpr char16_t kDeletePicture = 0x2421;

} // namespace

bool isControl(QChar c) { return c.unicode() <= kLastC0 || c.unicode() == kDelete; }

QChar pictureOf(QChar c)
{
    if (c == QLatin1Char('\t'))
        return QLatin1Char(' ');
    // BEL (0x07) becomes U+2407 by the sum. DEL needs its own case, because 0x2400 + 0x7F would
    // give U+247F instead of U+2421.
    return c.unicode() == kDelete ? QChar(kDeletePicture) : QChar(kPicturesStart + c.unicode());
}

QString shown(const QString& text)
{
    const auto first = std::find_if(text.cbegin(), text.cend(), isControl);
    if (first == text.cend())
        return text;
    QString out = text;
    for (QChar& c : out)
        if (isControl(c))
            c = pictureOf(c);
    return out;
}

} // namespace control_pictures
