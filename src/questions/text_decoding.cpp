#include "questions/text_decoding.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace text {

namespace {

// Unicode code points of the bytes 0x80 to 0xFF in Windows-1251. The one unassigned byte,
// 0x98, maps to U+FFFD so that it shows as a replacement mark rather than vanishing.
constexpr char16_t kUpperHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

bool hasHighBit(const unsigned char* p, qsizetype n)
{
    constexpr std::uint64_t kMask = 0x8080808080808080ULL;
    qsizetype k = 0;
    for (; k + 8 <= n; k += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + k, 8);
        if (word & kMask)
            return true;
    }
    for (; k < n; ++k)
        if (p[k] & 0x80)
            return true;
    return false;
}

// Every byte's code point, so that decoding is one lookup a byte with no branch.
constexpr std::array<char16_t, 256> makeWindows1251Table()
{
    std::array<char16_t, 256> table{};
    for (int c = 0; c < 128; ++c)
        table[std::size_t(c)] = char16_t(c);
    for (int c = 0; c < 128; ++c)
        table[std::size_t(128 + c)] = kUpperHalf[c];
    return table;
}
constexpr std::array<char16_t, 256> kWindows1251 = makeWindows1251Table();

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

// The well-formed sequences of the Unicode standard (table 3-7): the second byte's range
// after E0, ED, F0 and F4 is what keeps out overlong forms, surrogates and code points
// beyond U+10FFFF.
bool isValidUtf8(const char* data, qsizetype size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const unsigned char* const end = p + size;
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            // Runs of ASCII go eight bytes at a time.
            p += end - p >= 8 && !hasHighBit(p, 8) ? 8 : 1;
            continue;
        }
        const qsizetype left = end - p;
        if (c >= 0xC2 && c <= 0xDF) {
            if (left < 2 || !isContinuation(p[1]))
                return false;
            p += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            const unsigned char low = c == 0xE0 ? 0xA0 : 0x80;
            const unsigned char high = c == 0xED ? 0x9F : 0xBF;
            if (left < 3 || p[1] < low || p[1] > high || !isContinuation(p[2]))
                return false;
            p += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            const unsigned char low = c == 0xF0 ? 0x90 : 0x80;
            const unsigned char high = c == 0xF4 ? 0x8F : 0xBF;
            if (left < 4 || p[1] < low || p[1] > high || !isContinuation(p[2]) ||
                !isContinuation(p[3]))
                return false;
            p += 4;
        } else {
            return false; // a stray continuation byte, C0, C1 or F5 to FF
        }
    }
    return true;
}

bool EncodingSniffer::feed(const char* data, qsizetype size)
{
    if (!valid_)
        return true;
    const bool high = hasHighBit(reinterpret_cast<const unsigned char*>(data), size);
    if (!high)
        return false;
    nonAscii_ = true;
    valid_ = isValidUtf8(data, size);
    return true;
}

QString fromWindows1251(const QByteArray& bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype k = 0; k < bytes.size(); ++k)
        dst[k] = kWindows1251[src[k]];
    return out;
}

bool startsWithUtf8Bom(const QByteArray& bytes) { return bytes.startsWith("\xEF\xBB\xBF"); }

QString decodeLine(const QByteArray& bytes, bool utf8, bool firstLine)
{
    if (!utf8)
        return fromWindows1251(bytes);
    const QByteArrayView view(bytes);
    constexpr qsizetype kBomBytes = 3;
    return QString::fromUtf8(firstLine && startsWithUtf8Bom(bytes) ? view.sliced(kBomBytes) : view);
}

} // namespace text
