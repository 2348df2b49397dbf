// BoardTable: the boards a search has seen, as a flat open-addressing table of 128-bit board keys with a small
// payload each, probed linearly. A search keeps millions of them, so a slot is only the key and the payload (16 bytes
// for the deepening's "no win within N towers", 32 for the full count), and the table never grows past its byte cap:
// an insert that would need more room fails and the search reports that it gave up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace sf::solver {

// A board key as the table keeps it: `a` never 0 (0 marks an empty slot), and the low byte of `b` free for a small
// value of the payload's own (the deepening's tower count, the count's fewest towers to a win).
struct PackedKey {
  uint64_t a = 0, b = 0;
};

template <class Payload>
class BoardTable {
 public:
  struct Slot {
    uint64_t a = 0;
    uint64_t b = 0;  // the key's upper 56 bits and the payload's byte
    [[no_unique_address]] Payload payload{};
    uint8_t tag() const { return static_cast<uint8_t>(b & 0xff); }
  };

  // At most `maxBoards` boards (0: as many as fit) and `maxBytes` of slots, counted at their peak while the table
  // grows (the old slots and the new ones together).
  BoardTable(uint64_t maxBoards, size_t maxBytes) : maxBoards_(maxBoards), maxBytes_(maxBytes) {}

  static PackedKey Pack(uint64_t a, uint64_t b) { return {a | 1, b & ~uint64_t{0xff}}; }

  Slot* Find(const PackedKey& k) {
    if (!slots_) return nullptr;
    for (size_t i = Home(k);; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.a == 0) return nullptr;
      if (s.a == k.a && (s.b & ~uint64_t{0xff}) == k.b) return &s;
    }
  }

  // The slot for a key not in the table yet; null when the table is at its cap.
  Slot* Insert(const PackedKey& k, uint8_t tag) {
    if (maxBoards_ != 0 && size_ >= maxBoards_) return nullptr;
    if ((size_ + 1) * 8 > capacity_ * 7 && !Grow()) return nullptr;
    size_t i = Home(k);
    while (slots_[i].a != 0) i = (i + 1) & mask_;
    Slot& s = slots_[i];
    s.a = k.a;
    s.b = k.b | tag;
    ++size_;
    return &s;
  }

  static void SetTag(Slot& s, uint8_t tag) { s.b = (s.b & ~uint64_t{0xff}) | tag; }

  uint64_t size() const { return size_; }
  size_t bytes() const { return capacity_ * sizeof(Slot); }
  size_t peakBytes() const { return peakBytes_; }

 private:
  size_t Home(const PackedKey& k) const { return static_cast<size_t>(k.a ^ (k.b >> 17)) & mask_; }

  // Doubles the table (at a load of 7/8, where linear probing is still short with keys this well mixed).
  bool Grow() {
    const size_t capacity = capacity_ == 0 ? 1024 : capacity_ * 2;
    const size_t peak = (capacity + capacity_) * sizeof(Slot);
    if (peak > maxBytes_) return false;
    std::unique_ptr<Slot[]> slots(new (std::nothrow) Slot[capacity]);
    if (!slots) return false;
    const size_t mask = capacity - 1;
    for (size_t j = 0; j < capacity_; ++j) {
      const Slot& s = slots_[j];
      if (s.a == 0) continue;
      size_t i = static_cast<size_t>(s.a ^ (s.b >> 17)) & mask;
      while (slots[i].a != 0) i = (i + 1) & mask;
      slots[i] = s;
    }
    slots_ = std::move(slots);
    capacity_ = capacity;
    mask_ = mask;
    if (peak > peakBytes_) peakBytes_ = peak;
    return true;
  }

  uint64_t maxBoards_;
  size_t maxBytes_;
  std::unique_ptr<Slot[]> slots_;
  size_t capacity_ = 0;
  size_t mask_ = 0;
  uint64_t size_ = 0;
  size_t peakBytes_ = 0;
};

}  // namespace sf::solver
