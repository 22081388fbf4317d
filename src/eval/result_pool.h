#pragma once
// The result pool: the Values that evaluations hand out.
//
// A ring of RESULT_POOL_SIZE preallocated Values per user-FUNCTION nesting
// level; evaluate fills the next slot of the current ring and returns it,
// so numeric results never allocate. A result stays valid until
// RESULT_POOL_SIZE further evaluations of the same call level have
// started: every user FUNCTION call runs its body on a ring of its own, so
// a caller's results survive whatever a FUNCTION does. Holders that keep a
// result longer copy it.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ast/expr.h"
#include "types/value.h"

namespace tarvel {

// Values one ring holds.
inline constexpr int RESULT_POOL_SIZE = 512;

// Takes the next slot of the current ring, reset to the fresh state.
[[nodiscard]] inline Value& take_result_slot();
// Empties every ring and starts over with slot 1, at call level 0 with no
// argument set taken (reset_run_state, exec/runtime.h).
void reset_result_pool();

// A FUNCTION body (or any evaluation whose callers must keep their results)
// runs between these two on a ring of its own. Entering a level starts its
// ring over: whatever the previous call at that level evaluated was copied
// out when that call ended.
inline void enter_call_level();
inline void leave_call_level();

// The private argument copies of a FUNCTION call, one set per nesting
// level of calls being set up or run (kept, so their texts keep their
// buffers). A call takes its set before evaluating its arguments (calls
// inside them use the sets beyond it) and gives it back when it returns.
using ArgumentSet = std::array<Value, MAX_CALL_ARGS>;
[[nodiscard]] ArgumentSet& take_argument_set();
void give_back_argument_set();

// ---- The rings, for take_result_slot alone --------------------------------------

namespace result_pool {

// A ring's slots come in chunks made when first reached: a FUNCTION body
// that evaluates little touches one chunk, not the whole ring.
inline constexpr uint32_t kRingChunk = 32;
using RingChunk = std::array<Value, kRingChunk>;

struct Ring {
  std::array<std::unique_ptr<RingChunk>, RESULT_POOL_SIZE / kRingChunk> chunks;
  uint32_t last = 0;  // slot handed out most recently
};
static_assert(RESULT_POOL_SIZE % kRingChunk == 0);

// The ring of the current FUNCTION nesting level.
extern Ring* current;

// The rings by level (made on first entry of a level) and the current level.
struct Levels {
  std::vector<std::unique_ptr<Ring>> rings;
  size_t level = 0;
};
extern Levels levels;

[[gnu::noinline, gnu::cold]] void make_ring();

[[gnu::noinline, gnu::cold]] void make_chunk(std::unique_ptr<RingChunk>& chunk);

}  // namespace result_pool

inline void enter_call_level() {
  result_pool::Levels& p = result_pool::levels;
  ++p.level;
  if (p.rings.size() <= p.level) [[unlikely]] result_pool::make_ring();
  result_pool::current = p.rings[p.level].get();
  result_pool::current->last = 0;
}

inline void leave_call_level() {
  result_pool::Levels& p = result_pool::levels;
  --p.level;
  result_pool::current = p.rings[p.level].get();
}

inline Value& take_result_slot() {
  result_pool::Ring& r = *result_pool::current;
  r.last = (r.last + 1) % RESULT_POOL_SIZE;
  std::unique_ptr<result_pool::RingChunk>& chunk = r.chunks[r.last / result_pool::kRingChunk];
  if (!chunk) [[unlikely]] result_pool::make_chunk(chunk);
  Value& v = (*chunk)[r.last % result_pool::kRingChunk];
  v.reset();
  return v;
}

}  // namespace tarvel
