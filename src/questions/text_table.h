#pragma once

#include "questions/stored_text.h"

#include <array>

// The slots of the bank: 101 of them, 0 to 100. Slot n holds question n of the file (or its
// answer); slot 0 and every slot the file did not fill hold the empty text.
inline constexpr int kSlots = 101;

class TextTable {
  public:
    // The text of a slot, decoded now. A slot outside 0 to 100 is a fault in the program.
    const QString operator[](int slot) const { return stored(slot).text(); }
    const StoredText& stored(int slot) const;
    void set(int slot, StoredText text);

    static constexpr std::size_t size() { return kSlots; }

  private:
    std::array<StoredText, kSlots> slots_;
};
