// A saver window's picture kept twice: drawings go straight to the window, and a backing picture,
// brought up to date only when needed, repaints whatever was covered. The platform supplies the
// drawing on each and the copy between them.
#pragma once

#include <vector>

#include "surface/canvas_journal.h"
#include "surface/canvas_op.h"

namespace quorex {

class BackedCanvas {
 public:
  // What a platform does for the backed canvas.
  class Target {
   public:
    virtual ~Target() = default;
    // Draws on the window; a platform may keep the window's drawing state open until EndFrame.
    virtual void PaintOnWindow(const CanvasOp& op) = 0;
    virtual void EndPaintingOnWindow() = 0;
    virtual void PaintOnBacking(const std::vector<CanvasOp>& ops) = 0;
    // Copies the window's picture into the backing picture. False when the window's picture is
    // not whole (covered, unmapped or waiting to be repainted): the backing picture then holds
    // the window's picture where it could be read, its older picture elsewhere, or nothing new.
    virtual bool CopyWindowToBacking() = 0;
  };

  explicit BackedCanvas(Target& target) : target_(target) {}

  void Draw(const CanvasOp& op) {
    target_.PaintOnWindow(op);
    journal_.Add(op);
  }
  // Ends a frame's drawing on the window; a full journal is then emptied into the backing.
  void EndFrame();
  // Brings the backing picture up to date: before the window is repainted from it.
  void CatchUp();
  // The backing picture has gone with its window.
  void Forget() { journal_.Clear(); }

 private:
  void Renew();

  Target& target_;
  CanvasJournal journal_;  // drawn on the window, not yet on the backing picture
};

}  // namespace quorex
