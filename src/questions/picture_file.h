#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

// Reading the file of a picture a question line names, safely: only a regular file inside
// the question file's folder (or a folder below it) is ever opened, whatever the name says,
// and only as much of it as a picture may be. What comes out is bytes and the kind of
// picture they are; decoding them is the board's.
enum class PictureKind { Png, Jpeg, Svg, Webp };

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
};

struct PictureFailure {
    PictureFault fault;
    QString detail; // the system's reason, or what was found; may be empty
};

struct PictureFile {
    QByteArray bytes;
    PictureKind kind;
};

using PictureRead = std::variant<PictureFile, PictureFailure>;

// A picture file of more bytes than this is refused unread.
inline constexpr qint64 kMaxPictureBytes = qint64(64) << 20;

// The kind a name's extension says, or none.
std::optional<PictureKind> kindOfName(const QString& name);
// The kind the bytes are, by their signature, or none.
std::optional<PictureKind> kindOfContent(const QByteArray& bytes);

// The full path of the file `name` stands for below `folder`, links resolved, or why not.
std::variant<QString, PictureFailure> resolvePicture(const QString& folder, const QString& name);
// The name the picture file at `path` goes by in a question file in `folder`: its path below
// the folder, told from the names alone, without the disk (a link out of the folder is found
// when the picture is read); none for a file outside the folder.
std::optional<QString> pictureNameFor(const QString& folder, const QString& path);
// Resolves and reads; the bytes are of the kind the name says.
PictureRead readPictureFile(const QString& folder, const QString& name);

// What the host reads, in Russian: the name and what is wrong with it.
QString describePictureFailure(const PictureFailure& failure, const QString& name);
