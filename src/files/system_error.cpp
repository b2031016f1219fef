/*
 * Words errno values in Russian and sets them in a sentence for the user. systemReason() picks a
 * fixed phrase by the code, and Failure::text() puts it in brackets after the step that failed.
 */
#include "files/system_error.h"

#include <cerrno>
#include <cstring>

namespace files {

QString systemReason(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("на диске нет места");
    case EDQUOT: return QStringLiteral("исчерпана дисковая квота");
    case EIO: return QStringLiteral("ошибка записи на диск");
    case EROFS: return QStringLiteral("диск только для чтения");
    case EACCES:
    case EPERM: return QStringLiteral("нет права записи");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя файла");
    case ENOENT: return QStringLiteral("нет такого файла или папки");
    case ENOTDIR: return QStringLiteral("часть пути — не папка");
    case EISDIR: return QStringLiteral("это папка, а не файл");
    case EEXIST: return QStringLiteral("такой файл уже есть");
    case ELOOP: return QStringLiteral("слишком много символических ссылок");
    case EFBIG: return QStringLiteral("файл слишком велик");
    case EXDEV: return QStringLiteral("файлы на разных дисках");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("файл занят");
    case EMFILE:
    case ENFILE: return QStringLiteral("открыто слишком много файлов");
    case ENOMEM: return QStringLiteral("не хватает памяти");
    // strerror() gives bytes in the locale's encoding. EINVAL, with no case here, comes out as
    // number 22 and the system's text on Linux.
    default:
        return QStringLiteral("системная ошибка %1: %2")
            .arg(error)
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString Failure::text() const
{
    // `doing` has to be an infinitive to follow «не получилось». Both texts go in by one arg()
    // call, so a "%1" inside either stays as it is.
    return QStringLiteral("не получилось %1 (%2)").arg(doing, systemReason(error));
}

} // namespace files
