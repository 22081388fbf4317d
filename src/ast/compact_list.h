#pragma once
// A growing list in one pointer's room, for the arguments of a call node:
// most nodes of a script have no arguments and a large script holds
// millions of nodes, so the count and the room live in the list's block,
// not in the node; an empty list has no block.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace tarvel {

template <class Item>
class CompactList {
 public:
  CompactList() = default;
  CompactList(const CompactList&) = delete;
  CompactList& operator=(const CompactList&) = delete;
  ~CompactList() { release(); }

  [[nodiscard]] size_t size() const { return block_ ? block_->size : 0; }
  [[nodiscard]] bool empty() const { return size() == 0; }
  Item& operator[](size_t i) { return items()[i]; }
  const Item& operator[](size_t i) const { return items()[i]; }
  Item* begin() { return block_ ? items() : nullptr; }
  Item* end() { return begin() + size(); }
  const Item* begin() const { return block_ ? items() : nullptr; }
  const Item* end() const { return begin() + size(); }

  void push_back(Item item) {
    if (size() == room()) grow();
    new (items() + block_->size) Item(std::move(item));
    ++block_->size;
  }

 private:
  // The block: this header, then `room` places for items.
  struct alignas(Item) Header {
    uint32_t size;
    uint32_t room;
  };

  size_t room() const { return block_ ? block_->room : 0; }
  Item* items() const { return std::launder(reinterpret_cast<Item*>(block_ + 1)); }

  static Header* allocate(uint32_t room) {
    auto* h = static_cast<Header*>(::operator new(sizeof(Header) + room * sizeof(Item)));
    h->size = 0;
    h->room = room;
    return h;
  }

  void grow() {
    Header* bigger = allocate(block_ ? block_->room * 2 : 2);
    if (block_) {
      for (uint32_t k = 0; k < block_->size; ++k)
        new (reinterpret_cast<Item*>(bigger + 1) + k) Item(std::move(items()[k]));
      bigger->size = block_->size;
    }
    release();
    block_ = bigger;
  }

  void release() {
    if (!block_) return;
    for (uint32_t k = 0; k < block_->size; ++k) items()[k].~Item();
    ::operator delete(block_);
    block_ = nullptr;
  }

  Header* block_ = nullptr;
};

}  // namespace tarvel
