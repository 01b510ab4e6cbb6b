#pragma once
// engine::SlotPool<Handle, T>: records in numbered slots behind generational handles, as the physics
// world keeps its bodies, colliders and joints.
//
// A slot is either live or free. Acquire() takes the most recently freed slot (or a new one at the
// end), moves its generation on and hands out {slot, generation}; Release() frees it again. Get()
// answers only for a handle whose slot is live under the same generation, so a handle kept past
// Release() is refused even after its slot has been handed to someone else. Generations run
// 1, 2, ... and wrap from 2^32 - 1 back to 1: generation 0 is the "none" handle and is never issued.
//
// Records are not reset between owners: Acquire() returns the record as the last owner left it (so
// that the containers inside it keep their capacity) and the caller sets every field it uses.
// Slot numbers are stable for the life of the pool; references into it are not kept across
// Acquire() (the storage may grow).
//
// Handle: an aggregate with uint32_t `slot` and `generation` (BodyId, ColliderId, JointId).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

template <typename Handle, typename T>
class SlotPool {
 public:
  // The generation that follows `g`; never 0.
  static constexpr uint32_t NextGeneration(uint32_t g) { return g + 1 == 0 ? 1 : g + 1; }

  // Room for `n` slots (and as many frees) without allocating.
  void Reserve(size_t n) {
    entries_.reserve(n);
    free_.reserve(n);
  }

  Handle Acquire() {
    uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      slot = uint32_t(entries_.size());
      entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    e.generation = NextGeneration(e.generation);
    e.alive = true;
    ++count_;
    return Handle{slot, e.generation};
  }

  // Frees the handle's slot; false (and nothing done) when the handle is stale or none.
  bool Release(Handle h) {
    if (!Get(h)) return false;
    entries_[h.slot].alive = false;
    free_.push_back(h.slot);
    --count_;
    return true;
  }

  // The record of a live handle, or nullptr for none, a stale generation or a slot out of range.
  T* Get(Handle h) {
    if (h.generation == 0 || h.slot >= entries_.size()) return nullptr;
    Entry& e = entries_[h.slot];
    return e.alive && e.generation == h.generation ? &e.value : nullptr;
  }
  const T* Get(Handle h) const { return const_cast<SlotPool*>(this)->Get(h); }

  // Direct access by slot number, for slots known to be in range (links between records).
  T& operator[](uint32_t slot) { return entries_[slot].value; }
  const T& operator[](uint32_t slot) const { return entries_[slot].value; }
  bool IsLive(uint32_t slot) const { return slot < entries_.size() && entries_[slot].alive; }
  uint32_t Generation(uint32_t slot) const { return entries_[slot].generation; }
  // The current handle of a slot in range.
  Handle IdOf(uint32_t slot) const { return Handle{slot, entries_[slot].generation}; }

  // Number of slots ever made (live or free), and of live ones.
  size_t SlotCount() const { return entries_.size(); }
  int Count() const { return count_; }

  // Calls f(slot, record) for every live slot in slot order. f must not Acquire().
  template <typename F>
  void ForEachLive(F&& f) {
    uint32_t slot = 0;
    for (Entry& e : entries_) {
      if (e.alive) f(slot, e.value);
      ++slot;
    }
  }
  template <typename F>
  void ForEachLive(F&& f) const {
    uint32_t slot = 0;
    for (const Entry& e : entries_) {
      if (e.alive) f(slot, e.value);
      ++slot;
    }
  }

 private:
  struct Entry {
    T value{};
    uint32_t generation = 0;
    bool alive = false;
  };
  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
  int count_ = 0;
};

}  // namespace engine
