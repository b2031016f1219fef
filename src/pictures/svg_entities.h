#pragma once

#include "questions/picture_file.h"

#include <QByteArray>

#include <variant>

// The internal entities an SVG declares in its doctype, as Illustrator writes its namespaces
// (<!ENTITY ns_svg "http://www.w3.org/2000/svg">), expanded in its text, and the doctype taken
// out: what comes out declares none and means the same. The expansion has a fixed budget of
// bytes in all, so a few bytes declared can never grow to gigabytes; an SVG over it, one with
// an entity of its own within itself, a parameter or external entity or any other declaration
// is refused. An SVG in an encoding wider than a byte is given back as it is: the screen
// refuses its entities.
namespace pictures {

// The most bytes the expansions may add to a drawing.
inline constexpr qsizetype kEntityBudget = qsizetype(1) << 20;

std::variant<QByteArray, PictureFailure> expandEntities(const QByteArray& svg);

} // namespace pictures
