/*
 * Guards access to the table's slots: reading and replacing both stop the program through qFatal
 * when the index is out of range.
 */
#include "questions/text_table.h"

namespace {

void checkSlot(int slot)
{
    if (slot < 0 || slot >= kSlots)
        qFatal("table index %d is outside 0 to %d", slot, kSlots - 1);
}

} // namespace

const StoredText& TextTable::stored(int slot) const
{
    checkSlot(slot);
    return slots_[std::size_t(slot)];
}

void TextTable::set(int slot, StoredText text)
{
    checkSlot(slot);
    slots_[std::size_t(slot)] = std::move(text);
}
