/*
 * Opens the file first, then hands each one opened to inlineLinkedPictures; a failure is returned
 * as it came.
 */
#include "questions/picture_opening.h"

#include "questions/svg_links.h"

std::variant<OpenedPicture, PictureFailure> openPicture(const QString& folder, const QString& name)
{
    std::variant<OpenedPicture, PictureFailure> opened = openPictureFile(folder, name);
    if (auto* picture = std::get_if<OpenedPicture>(&opened))
        inlineLinkedPictures(*picture, folder);
    return opened;
}
