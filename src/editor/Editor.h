// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editing core of the active board, without any user interface: the one
// change path (BoardChange), undo and redo, the interaction state that
// commands respect, the clipboard and the refresh chain the window listens to.

#include <functional>
#include <memory>
#include <vector>

#include "editor/BoardChange.h"
#include "editor/EditSettings.h"
#include "editor/EditorState.h"
#include "editor/RefreshChain.h"
#include "model/Project.h"

namespace tracora {

// The interaction state (mode, busy and the drawing points) is part of the
// editor, so that commands can respect it.
class Editor : public EditorState {
 public:
  explicit Editor(Project& project) : project_(project) {}
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  Project& project() { return project_; }
  const Project& project() const { return project_; }
  Board* board() { return project_.active(); }
  const Board* board() const { return project_.active(); }

  // --- the change path ---
  // Opens a change of the active board, recording a new undo step (unless
  // snapshots are suppressed or another change is open: then it adds to
  // the newest step). Only valid while there is an active board.
  BoardChange change();
  // While set, changes add to the newest step (compound edits).
  void setSuppressSnapshots(bool on) { suppressed_ = on; }
  bool snapshotsSuppressed() const { return suppressed_; }
  // --- the interaction in progress ---
  // A tool or drag that keeps its change open across events (a track being
  // drawn, a floating text, a dragged node) opens it with holdChange(). A
  // change opened by anything else meanwhile first ends that interaction,
  // so that no command ever joins the drawing's undo step.
  BoardChange holdChange();
  // Ends the drawing or drag in progress as ESC would, through the mode
  // controller. A held change still open afterwards (nobody drives the
  // interaction) is taken back; its tool finds its change inactive.
  // Commands that look at the board before changing it call this first.
  void endInteraction();
  bool interactionHeld() const { return !heldChanges_.empty(); }
  // Installed by the mode controller that drives the interaction.
  struct InteractionHooks {
    const void* driver = nullptr;  // who installed them
    std::function<void()> end;
  };
  InteractionHooks interaction;

  // Takes back the newest step, used when an operation that opened it
  // produced nothing; the modified flag is restored to what the step found.
  void dropSnapshot();

  // --- undo and redo ---
  // L: the undo stack holds at most L + 1 steps. Lowering it trims every board.
  void setUndoLimit(int limit);
  int undoLimit() const { return limit_; }
  bool canUndo() const;
  bool canRedo() const;
  // Refused (false) with an empty stack, during a drag or while a track or
  // zone is drawn, and in Text and Place.
  bool undo();
  bool redo();

  // --- interaction state the commands respect (EditorState: mode, busy) ---
  bool undoRefused() const;

  // --- edits ---
  // Counts the finished changes of boards, Undo and Redo included: a result
  // computed from a board is current while this number stays.
  std::uint64_t edits() const { return edits_; }
  // A change made outside a BoardChange (a switch of the board header).
  void noteEdit() { ++edits_; }

  // --- selection ---
  // Runs the refresh chain after the selection changed (no undo step).
  void selectionChanged(const ChangedArea& area = {true, {}});

  RefreshChain refresh;
  // The program's own clipboard (copies of objects, references among them
  // only); shared by every board, kept for the whole run.
  std::vector<LayoutObject> clipboard;
  EditSettings settings;

 private:
  friend class BoardChange;
  void finished(BoardChange& change, bool cancelled);
  void flushRefresh();
  bool step(bool forward);

  Project& project_;
  int limit_ = 50;
  bool suppressed_ = false;
  int openChanges_ = 0;
  BoardChange* owner_ = nullptr;  // the open change that opened the newest step
  std::vector<BoardChange*> heldChanges_;  // open changes held by the interaction in progress
  bool ending_ = false;
  std::uint64_t edits_ = 0;
  ChangedArea pending_{false, Rect::noOutline()};
  bool pendingResize_ = false;
};

}  // namespace tracora
