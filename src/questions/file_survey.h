#pragma once

#include <QString>

#include <array>
#include <vector>

class QIODevice;

// What a question file holds line by line, beyond the bank the board loads from it: its
// encoding, how each line ends, how many lines there are and the texts of the lines the
// board could show, decoded as the board decodes them. For checking a file before a game;
// the board itself never needs it.
struct FileSurvey {
    enum class Encoding { Ascii, Utf8, Utf8WithBom, Windows1251 };
    enum class LineEnd { Lf, CrLf, Cr };
    static constexpr std::size_t kLineEndKinds = 3;
    // How many lines end one way, and the numbers (from 1) of the first few of them.
    struct Ends {
        qint64 count = 0;
        std::vector<qint64> first;
    };
    static constexpr std::size_t kListed = 5;

    Encoding encoding = Encoding::Ascii;
    qint64 lines = 0;
    std::array<Ends, kLineEndKinds> ends; // by LineEnd; the last line may end with the file
    std::vector<QString> texts;           // lines 1 to at most 201
    bool readFailed = false;              // the reading stopped early on a fault

    const Ends& endsOf(LineEnd kind) const { return ends[std::size_t(kind)]; }
};

// Reads the device to its end.
FileSurvey surveyQuestionFile(QIODevice& in);
