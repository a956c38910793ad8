/*
 * Hands out object slots, reusing the last one freed before growing the table.
 */
#include "platform/core/Object.h"

namespace platform::detail {

SlotTable& Slots() {
    static SlotTable table;
    return table;
}

uint32_t SlotTable::Acquire() {
    if (!freeSlots.empty()) {
        uint32_t s = freeSlots.back();
        freeSlots.pop_back();
        return s;
    }
    generations.push_back(1);
    return static_cast<uint32_t>(generations.size() - 1);
}

void SlotTable::Release(uint32_t slot) {
    // Changed before reuse, so an older Ref no longer matches.
    ++generations[slot];
    freeSlots.push_back(slot);
}

}  // namespace platform::detail
