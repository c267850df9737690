// Call slots: one registered library call each, kept in the instance's slot table.
#ifndef VANTRIX_ENGINE_CALL_SLOT_H
#define VANTRIX_ENGINE_CALL_SLOT_H

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/constants.h"
#include "engine/instance_index.h"
#include "lwhost/types.h"

namespace vantrix {

struct ExprInstance;
struct ModuleState;

// Something a slot owns (a point table, a host mesh handle wrapper, a heap buffer). It begins
// with its own destroy operation, so the engine can release it without knowing the family.
struct SlotResource {
    void (*destroy)(SlotResource *self);
};

// Destroys the resource (when there is one) and clears the pointer.
void releaseSlotResource(SlotResource *&resource) noexcept;

// What an evaluation reads of a slot stands before its argument texts, which a slot with a
// cached item and value does not read.
struct CallSlot {
    int kind;                      // family code; -1 in a blank record
    double cacheTime;              // time of `value`; UNSET when nothing is cached
    double param1, param2;
    LWItemID cacheItem;            // item the object argument resolved to; 0 = not resolved
    LWItemID cacheItem2;           // the same for a second item argument
    double value;                  // cached result
    double aux;
    double constArg;               // the designated argument when it is a plain number, else UNSET
    double param3, param4, param5, param6;
    double scratch[3];             // family-owned
    int timeIsT;                   // the time argument is exactly "t"
    int group;                     // 1 position, 5 rotation, 6 scaling, 8 world position
    int component;
    LWTextureID cacheTexture;      // TEX and the texture displacements: the texture found by name
    SlotResource *handle[2];       // owned handles (point functions, morph kinds)
    SlotResource *buffer[2];       // owned buffers of the same families
    DrivingMemo driving;           // the instances that drive cacheItem, as the module's index had them
    ArgText args[kMaxCallArgs];    // arguments after nested calls became placeholders
};

// The per-instance array of slots. Its capacity is fixed when the instance is created and is
// a limit, not an allocation: slots are made in chunks as registration reaches them, and a
// slot once made never moves. Entries 0..slotCount-1 of the instance are in use, in order of
// registration.
class SlotTable {
public:
    static constexpr int kChunkSlots = 2;

    SlotTable() = default;
    explicit SlotTable(int capacity) noexcept : capacity_(capacity < 0 ? 0 : capacity) {}

    int capacity() const noexcept { return capacity_; }
    // Slots made so far (a multiple of the chunk size, at most the capacity rounded up).
    int made() const noexcept { return static_cast<int>(chunks_.size()) * kChunkSlots; }
    // Where slot 0 is stored; null before it is made.
    const void *firstSlots() const noexcept { return chunks_.empty() ? nullptr : chunks_.front().get(); }
    // Makes the slots up to `index`, each as resetSlotCache leaves it; false when `index` is
    // past the capacity. Throws std::bad_alloc.
    bool reach(int index);
    // A slot not made yet is made on first reach (callers stay below the capacity).
    CallSlot &operator[](int index) {
        if (index >= made()) [[unlikely]] reach(index);
        return chunks_[chunkOf(index)]->slots[slotIn(index)];
    }
    const CallSlot &operator[](int index) const noexcept { return chunks_[chunkOf(index)]->slots[slotIn(index)]; }

    // The made slots, in order.
    template <typename Table, typename Slot>
    class Range {
    public:
        struct Iterator {
            Table *table;
            int index;
            Slot &operator*() const noexcept { return (*table)[index]; }
            Iterator &operator++() noexcept {
                ++index;
                return *this;
            }
            bool operator!=(const Iterator &other) const noexcept { return index != other.index; }
        };
        explicit Range(Table &table) noexcept : table_(table) {}
        Iterator begin() const noexcept { return {&table_, 0}; }
        Iterator end() const noexcept { return {&table_, table_.made()}; }

    private:
        Table &table_;
    };
    Range<SlotTable, CallSlot> all() noexcept { return Range<SlotTable, CallSlot>(*this); }
    Range<const SlotTable, const CallSlot> all() const noexcept { return Range<const SlotTable, const CallSlot>(*this); }

private:
    struct Chunk {
        CallSlot slots[kChunkSlots];
    };
    static std::size_t chunkOf(int index) noexcept { return static_cast<std::size_t>(index / kChunkSlots); }
    static std::size_t slotIn(int index) noexcept { return static_cast<std::size_t>(index % kChunkSlots); }

    std::vector<std::unique_ptr<Chunk>> chunks_;
    int capacity_ = 0;
};

// The capacity a new instance gets for a requested one: at least 1, at most 1000 (the
// slots a three-digit placeholder can name).
int effectiveSlotCapacity(int requested) noexcept;

// Fills a record as the parsers start from: kind -1, every double UNSET, items, ints,
// handles and args cleared.
void blankSlot(CallSlot &record) noexcept;

// Returns the index of an equal used slot, or of a new one filled from the record; -1 when
// the table is full (the overflow message is shown under the once-only rule).
int registerSlot(ModuleState &state, ExprInstance &inst, const CallSlot &record);

// "%" and the index with three digits: %000 .. %999. Empty for an index outside 0..999.
struct PlaceholderText {
    char text[8];
    std::string_view view() const noexcept { return text; }
};
PlaceholderText placeholderText(int index) noexcept;

// Releases what the used slots own and forgets their resolved items; clears `compiled` and
// sets `slotCount` to 0. The records stay; registration overwrites them.
int freeSlots(ExprInstance &inst) noexcept;

// Sets `cacheTime` and `value` of every slot of the table to UNSET.
int resetSlotCache(ExprInstance &inst) noexcept;

}  // namespace vantrix

#endif
