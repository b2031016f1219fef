/*
 * Keeps picture names by side and slot, with a running count of the non-empty ones.
 */
#include "questions/picture_names.h"

const QString& PictureNames::name(PictureSide side, int slot) const
{
    static const QString none;
    if (slot < 0 || slot >= kSlots)
        return none;
    return (side == PictureSide::Question ? question_ : answer_)[std::size_t(slot)];
}

void PictureNames::set(PictureSide side, int slot, QString name)
{
    if (slot < 0 || slot >= kSlots)
        qFatal("table index %d is outside 0 to %d", slot, kSlots - 1);
    QString& kept = (side == PictureSide::Question ? question_ : answer_)[std::size_t(slot)];
    // Must run before `kept` is replaced: swapping one name for another adds 1 - 1 = 0, clearing
    // one adds 0 - 1.
    count_ += int(!name.isEmpty()) - int(!kept.isEmpty());
    kept = std::move(name);
}
