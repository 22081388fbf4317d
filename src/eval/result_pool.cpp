// The result pool: one ring of Values per FUNCTION nesting level.
#include "eval/result_pool.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tarvel {

namespace result_pool {

// One ring per user-FUNCTION nesting level: a body never reuses the slots
// its callers still hold.
struct Pool {
  Pool() { rings.push_back(std::make_unique<Ring>()); }
  std::vector<std::unique_ptr<Ring>> rings;
  size_t level = 0;
};

namespace {

Pool the_pool;

std::vector<std::unique_ptr<ArgumentSet>> arg_sets;
size_t arg_depth = 0;

}  // namespace

Ring* current = the_pool.rings.front().get();

void make_chunk(std::unique_ptr<RingChunk>& chunk) { chunk = std::make_unique<RingChunk>(); }

}  // namespace result_pool

using namespace result_pool;

void enter_call_level() {
  Pool& p = the_pool;
  ++p.level;
  if (p.rings.size() <= p.level) p.rings.push_back(std::make_unique<Ring>());
  current = p.rings[p.level].get();
  current->last = 0;
}

void leave_call_level() {
  Pool& p = the_pool;
  --p.level;
  current = p.rings[p.level].get();
}

ArgumentSet& take_argument_set() {
  if (arg_sets.size() <= arg_depth) arg_sets.push_back(std::make_unique<ArgumentSet>());
  return *arg_sets[arg_depth++];
}

void give_back_argument_set() { --arg_depth; }

void reset_result_pool() {
  Pool& p = the_pool;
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
