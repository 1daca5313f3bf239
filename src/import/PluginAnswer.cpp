// SPDX-License-Identifier: GPL-3.0-or-later
#include "PluginAnswer.h"

#include <algorithm>
#include <map>
#include <set>

#include "editor/Clipboard.h"
#include "editor/Editor.h"

namespace tracora {

// Exit codes 1 to 4 choose an action. Codes 0 and 5 to 127 do nothing, and negative codes or codes
// of 128 and above are errors; for example, 7 gives Nothing and 200 gives Error.
PluginAction pluginAction(int code) {
  switch (code) {
    case 1: return PluginAction::ReplaceSent;
    case 2: return PluginAction::Insert;
    case 3: return PluginAction::ReplaceSentAndPlace;
    case 4: return PluginAction::Place;
    default: return code < 0 || code >= 128 ? PluginAction::Error : PluginAction::Nothing;
  }
}

void applyPluginAnswer(Editor& editor, PluginAction action, const std::vector<ObjectId>& sent,
                       std::vector<LayoutObject> answer) {
  if (!editor.board()) return;
  const bool removes = action == PluginAction::ReplaceSent || action == PluginAction::ReplaceSentAndPlace;
  const bool inserts = action == PluginAction::ReplaceSent || action == PluginAction::Insert;
  // Place, Nothing and Error leave the board untouched. Only Place with a non-empty answer starts
  // a paste.
  if (!removes && !inserts) {
    if (action == PluginAction::Place && !answer.empty()) {
      editor.clipboard = std::move(answer);
      startPaste(editor);
    }
    return;
  }
  {
    // The block scope ends the change before any paste starts, so the deletion is its own undo
    // step.
    BoardChange change = editor.change();
    if (removes) {
      const std::set<ObjectId> gone(sent.begin(), sent.end());
      change.removeIf([&](const LayoutObject& o) { return gone.count(o.id()) > 0; });
    }
    if (inserts) {
      std::int32_t maxGroup = 0;
      int maxComponent = 0;
      // The scan runs after the removal, so deleted objects' numbers don't count. Clearing the old
      // selection leaves only the inserted objects selected.
      for (size_t k = 0; k < change.objects().size(); ++k) {
        const LayoutObject& o = change.objects()[k];
        for (std::int32_t g : o.groups) maxGroup = std::max(maxGroup, g);
        maxComponent = std::max<int>(maxComponent, o.component);
        if (o.selected) change.modify(k).selected = 0;
      }
      // Temporary group numbers of the answer become new numbers above the board's.
      std::set<std::int32_t> answerGroups;
      for (const LayoutObject& o : answer) answerGroups.insert(o.groups.begin(), o.groups.end());
      std::map<std::int32_t, std::int32_t> renumber;
      // Answer groups are renumbered in ascending order above the board's highest group. For
      // example, a board maximum of 7 and answer groups {3, 9} give 3→8 and 9→9.
      for (std::int32_t g : answerGroups) renumber[g] = ++maxGroup;
      for (LayoutObject& o : answer) {
        for (std::int32_t& g : o.groups) g = renumber[g];
        // Component numbers are offset by the board's highest number and capped at 65535; for
        // example, a maximum of 12 turns 2 into 14. A component of 0 stays 0.
        if (o.component) o.component = std::uint16_t(std::min(65535, maxComponent + o.component));
        o.selected = 1;
        change.append(std::move(o));
      }
    }
    change.finish();
  }
  // For ReplaceSentAndPlace the answer was not inserted above, so it is still whole here and goes
  // to the clipboard.
  if (action == PluginAction::ReplaceSentAndPlace && !answer.empty()) {
    editor.clipboard = std::move(answer);
    startPaste(editor);
  }
}

}  // namespace tracora
