#include "questions/text_decoding.h"

#include <simdjson.h>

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

const QByteArrayView kUtf8Bom("\xEF\xBB\xBF");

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

// The length of the sequence a lead byte begins; 1 for ASCII and for bytes no sequence
// begins with.
int sequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    return lead >= 0xC0 ? 2 : 1;
}

} // namespace

bool isValidUtf8(const char* data, qsizetype size)
{
    return simdjson::validate_utf8(data, std::size_t(size));
}

qsizetype wholeCharactersEnd(const char* data, qsizetype size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    // A sequence is at most four bytes long, so its lead lies among the last three.
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const unsigned char c = bytes[size - back];
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: the lead lies further back
        return sequenceLength(c) > back ? size - back : size;
    }
    return size;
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

bool startsWithUtf8Bom(QByteArrayView bytes) { return bytes.startsWith(kUtf8Bom); }

QByteArrayView lineText(QByteArrayView line, Encoding encoding, bool firstLine)
{
    const bool bom = firstLine && encoding == Encoding::Utf8 && startsWithUtf8Bom(line);
    return bom ? line.sliced(kUtf8Bom.size()) : line;
}

QString fromWindows1251(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype k = 0; k < bytes.size(); ++k)
        dst[k] = kWindows1251[src[k]];
    return out;
}

QString decode(QByteArrayView bytes, Encoding encoding)
{
    return encoding == Encoding::Utf8 ? QString::fromUtf8(bytes) : fromWindows1251(bytes);
}

QString decodeLine(QByteArrayView line, bool utf8, bool firstLine)
{
    const Encoding encoding = utf8 ? Encoding::Utf8 : Encoding::Windows1251;
    return decode(lineText(line, encoding, firstLine), encoding);
}

} // namespace text
