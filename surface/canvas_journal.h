// The canvas primitives a saver window drew straight to the screen since its backing picture was
// last complete: replaying them, in order, onto the backing picture makes it whole again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "surface/canvas_op.h"

namespace quorex {

// Every primitive is opaque and draws the same pixels each time, so the last one to touch a
// pixel decides its colour. Replaying the journal onto a picture that already holds some of its
// drawings therefore changes nothing there: a backing picture that is partly up to date, partly
// older, is made whole by one replay.
class CanvasJournal {
 public:
  // About 4 MB: long enough that a copy of the whole screen into the backing picture, which
  // empties the journal, costs a few per cent of the drawing at most.
  static constexpr size_t kCapacity = 131072;

  void Add(const CanvasOp& op) {
    // Emptied only between frames, so a frame's drawings may go a little beyond the capacity;
    // room for that from the start spares a doubling of the whole.
    if (ops_.capacity() == 0) ops_.reserve(kCapacity + kCapacity / 4);
    if (op.kind == CanvasOp::Kind::Fill) ops_.clear();  // a fill hides everything before it
    ops_.push_back(op);
  }
  bool Full() const { return ops_.size() >= kCapacity; }
  bool Empty() const { return ops_.empty(); }
  const std::vector<CanvasOp>& Ops() const { return ops_; }
  void Clear() { ops_.clear(); }

 private:
  std::vector<CanvasOp> ops_;
};

}  // namespace quorex
