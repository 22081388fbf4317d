// The result pool: one ring of Values per FUNCTION nesting level.
#include "eval/result_pool.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tarvel {

namespace result_pool {

// One ring per user-FUNCTION nesting level: a body never reuses the slots
// its callers still hold. Level 0 has its ring from the start.
Levels make_levels() {
  Levels l;
  l.rings.push_back(std::make_unique<Ring>());
  return l;
}
Levels levels = make_levels();

namespace {

std::vector<std::unique_ptr<ArgumentSet>> arg_sets;
size_t arg_depth = 0;

}  // namespace

Ring* current = levels.rings.front().get();

void make_chunk(std::unique_ptr<RingChunk>& chunk) { chunk = std::make_unique<RingChunk>(); }

void make_ring() { levels.rings.push_back(std::make_unique<Ring>()); }

}  // namespace result_pool

using namespace result_pool;

ArgumentSet& take_argument_set() {
  if (arg_sets.size() <= arg_depth) arg_sets.push_back(std::make_unique<ArgumentSet>());
  return *arg_sets[arg_depth++];
}

void give_back_argument_set() { --arg_depth; }

void reset_result_pool() {
  Levels& p = levels;
  p.level = 0;
  current = p.rings.front().get();
  for (auto& ring : p.rings) {
    for (auto& chunk : ring->chunks)
      if (chunk)
        for (Value& v : *chunk) v.reset();
    ring->last = 0;
  }
  arg_depth = 0;
}

}  // namespace tarvel
