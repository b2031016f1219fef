#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// Reading the file of a picture a question line names, safely: only a regular file inside
// the question file's folder (or a folder below it) is ever opened, whatever the name says,
// and only a file no larger than a picture may be. What comes out is the open file and the
// kind of picture its name says; reading and decoding it is the picture child's.
// Svgz is an SVG compressed with gzip; Heif is a HEIC/HEIF photo and Avif its AV1 kin.
enum class PictureKind { Png, Jpeg, Svg, Webp, Gif, Bmp, Tiff, Heif, Avif, Svgz };

enum class PictureFault {
    Outside,       // the name leaves the folder: "..", an absolute path, a link out of it
    Missing,       // no file of that name
    NotAFile,      // a folder, a pipe, a device
    Unreadable,    // exists but cannot be read
    Empty,         // no bytes at all
    TooLarge,      // more bytes than any picture the board shows needs
    WrongKind,     // not the kind of picture its name says
    Undecodable,   // cut short or damaged
    TooManyPixels, // claims more pixels than the board would ever hold
    SvgEntities,   // an SVG that declares XML entities
    SvgExternal,   // an SVG that refers to another file or to the network
    DecodingEnded, // its decoding crashed, overran its limits or took too long, and was ended
    NotShown,      // named as a kind the board does not show: a sound, a video, a document
    Ambiguous,     // no file of that exact name, and several differing only in case or form
};

struct PictureFailure {
    PictureFault fault;
    QString detail; // the system's reason, or what was found; may be empty
};

struct PictureFile {
    QByteArray bytes;
    PictureKind kind;
};

// A picture file of more bytes than this is refused unread.
inline constexpr qint64 kMaxPictureBytes = qint64(64) << 20;
// A picture that claims more pixels than this is refused before anything is allocated for it;
// the pictures an SVG holds inside it count against it together.
inline constexpr qint64 kMaxPixels = qint64(64) * 1000 * 1000;

// The kind a name's extension says, or none.
std::optional<PictureKind> kindOfName(const QString& name);
// The kind the bytes are, by their signature, or none.
std::optional<PictureKind> kindOfContent(const QByteArray& bytes);
// The kind the first bytes of an open file are, read without moving its offset, or none.
std::optional<PictureKind> kindOfFile(int fd);
// A format's name as the host knows it: "JPEG", "WebP", ...
QString kindName(PictureKind kind);
// The name of a kind's decoder: Qt's image format, and the kind's name to the picture child.
QByteArray formatOf(PictureKind kind);
// The usual ending of a kind's files: ".png", ".jpg", ...
QString endingOf(PictureKind kind);
// Every ending of the kinds the board shows.
QStringList pictureEndings();
// The same as a file chooser's patterns: "*.png *.apng *.jpg …".
QString pictureNamePatterns();
std::optional<PictureKind> kindOfFormat(const QString& format);

// The file `name` stands for below `folder`: its full path, links resolved, and the name as the
// disk spells it where it differs from the name typed only in letter case or normalisation
// (picture_lookup.h), empty when the name is exact.
struct ResolvedPicture {
    QString path;
    QString onDisk;
};
// The file, or why not.
std::variant<ResolvedPicture, PictureFailure> resolvePicture(const QString& folder,
                                                             const QString& name);
// Whether a name, with or without a picture's ending, is that of a file in `folder`: such a
// name in brackets is a reference, never text.
bool namesAFile(const QString& folder, const QString& name);
// A picture file opened for reading and not yet read: its descriptor (the caller's to close),
// the kind its bytes are (else the kind its name says), its resolved path, and its size and
// time of change when opened; `named` is the kind its name says, `onDisk` the name as the disk
// spells it where that differs (ResolvedPicture), and `links` the files of the game's folder
// an SVG links, by their names there, whether they are there or not (svg_links.h).
struct OpenedPicture {
    int fd = -1;
    PictureKind kind = PictureKind::Png;
    PictureKind named = PictureKind::Png;
    QString path;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds since the epoch
    QString onDisk;
    QStringList links;
};
// The name the picture file at `path` goes by in a question file in `folder`: its path below
// the folder, told from the names alone, without the disk (a link out of the folder is found
// when the picture is read); none for a file outside the folder.
std::optional<QString> pictureNameFor(const QString& folder, const QString& path);

// Resolves and opens the file alone: a regular, non-empty file of at most kMaxPictureBytes,
// named for one of the kinds (picture_opening.h opens a picture with what it links).
std::variant<OpenedPicture, PictureFailure> openPictureFile(const QString& folder,
                                                            const QString& name);
// The kind a picture file's bytes are when its name says another (a WebP saved as .jpg): it is
// shown as what it is. None when the name says right, or the file cannot be opened.
std::optional<PictureKind> misnamedKind(const QString& folder, const QString& name);

// What the host reads, in Russian: the name and what is wrong with it; what to do about it; and
// the two as one text.
QString pictureFailureText(const PictureFailure& failure, const QString& name);
QString pictureFailureAdvice(const PictureFailure& failure);
QString describePictureFailure(const PictureFailure& failure, const QString& name);
// The same in a few words, for a row of a table: "нет картинки", "несколько похожих файлов".
QString pictureFailureMark(PictureFault fault);
// What the host reads of a name typed otherwise than the disk spells it: which file is shown
// and how to rename.
QString describeNearName(const QString& name, const QString& onDisk);
