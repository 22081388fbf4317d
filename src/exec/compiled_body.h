#pragma once
// FUNCTION bodies made only of number-only statements, compiled once into
// a flat list of operations on a private frame of doubles (see
// compiled_body.cpp for what such a body may hold and why running it there
// shows the same as running its statements).

#include <memory>
#include <span>

#include "ast/stmt.h"
#include "eval/variables.h"

namespace tarvel {

struct CompiledBody;
struct CompiledBodyFree {
  void operator()(CompiledBody* body) const;
};
using CompiledBodyPtr = std::unique_ptr<CompiledBody, CompiledBodyFree>;

// The compiled form of a FUNCTION body whose result variable is `result`
// and whose parameters are `params` (in order, their names distinct from
// each other and from the result's in more than letter case); null when
// the body holds anything the form does not take.
[[nodiscard]] CompiledBodyPtr compile_body(const Program& body, VarSlot result, std::span<const VarSlot> params);

// What a run of a compiled body came to: done (the result is set and the
// variables the body writes hold what its statements would have left
// there), refused before anything ran (the variables are not all plain
// numbers, or the loops could not all be registered), or given up part of
// the way (a step whose rule would show a note or a message). Nothing is
// written unless it is done.
enum class BodyRun : uint8_t { kDone, kRefused, kGaveUp };

// Runs the body for a call with one plain number per parameter. The caller
// has checked the call depth and that the run is not watched or halted.
[[nodiscard]] BodyRun run_compiled_body(CompiledBody& body, const double* args, double& result);

}  // namespace tarvel
