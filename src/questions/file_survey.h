#pragma once

#include "questions/text_decoding.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

class QIODevice;

// What a question file holds line by line, beyond the bank the board loads from it: its
// encoding and why, how each line ends, how many lines there are and the texts of the lines
// the board could show, decoded as the board decodes them (file_text.h, the same reading). For
// checking a file before a game; the board itself never needs it.
struct FileSurvey {
    enum class Encoding {
        Ascii,
        Utf8,
        Utf16Le,
        Utf16Be,
        SingleByte,        // `singleByte`
        Utf8AndSingleByte, // UTF-8, the lines in `singleByteLines` in `singleByte`
    };
    enum class LineEnd { Lf, CrLf, Cr };
    static constexpr std::size_t kLineEndKinds = 3;
    // How many lines are of a kind, and the numbers (from 1) of the first few of them.
    struct Lines {
        qint64 count = 0;
        std::vector<qint64> first;
        void add(qint64 line);
    };
    static constexpr std::size_t kListed = 5;
    // More lines than this are not counted one by one.
    static constexpr qint64 kMostCounted = 1000000;

    Encoding encoding = Encoding::Ascii;
    text::Encoding singleByte = text::Encoding::Windows1251;
    bool bom = false; // a byte-order mark opened the file
    Lines singleByteLines;
    qint64 lines = 0;
    bool moreLines = false;                // more than kMostCounted
    std::array<Lines, kLineEndKinds> ends; // by LineEnd; the last line may end with the file
    std::vector<QString> texts;            // lines 1 to at most 201

    const Lines& endsOf(LineEnd kind) const { return ends[std::size_t(kind)]; }
};

// Reads the device to its end; none when the file cannot be read as text at all.
std::optional<FileSurvey> surveyQuestionFile(QIODevice& in);
