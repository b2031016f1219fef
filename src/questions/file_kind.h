#pragma once

#include <QByteArrayView>

// What the first bytes of a file say it is, before its lines are looked for: text whose lines
// are found in its bytes (ASCII-based: UTF-8 or a single-byte encoding), UTF-16, whose line
// breaks take two bytes each, or a document, archive or other file that is no text at all.
struct FileKind {
    enum class Form {
        Bytes,       // lines end at CR and LF bytes
        Utf16Le,     // UTF-16, the lower byte first
        Utf16Be,     // UTF-16, the higher byte first
        Utf16Unsure, // zero bytes in every other place, as in UTF-16, yet not surely text
        Document,    // not text: see `document`
    };
    enum class Document {
        None,
        Word,       // .docx
        Excel,      // .xlsx
        PowerPoint, // .pptx
        Writer,     // .odt
        Calc,       // .ods
        Zip,        // another ZIP archive
        OldOffice,  // .doc or .xls of Office 97 to 2003
        Rtf,        // rich text
        Pdf,
        Picture,    // PNG, JPEG, GIF, BMP
        Program,    // an executable
        Compressed, // gzip, bzip2, xz, 7z, RAR
        WebPage,    // HTML, as Writer, Word and Excel save a web page
    };

    Form form = Form::Bytes;
    Document document = Document::None;
    // How many bytes the byte-order mark takes at the start, if there is one (UTF-8: 3,
    // UTF-16: 2); the text begins after it.
    int bom = 0;
};

// The first bytes are enough to tell once there are kHeadBytes of them, or the whole file.
inline constexpr qsizetype kHeadBytes = 64 * 1024;
FileKind sniffFileKind(QByteArrayView head);
