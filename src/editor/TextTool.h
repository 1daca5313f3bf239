// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Creating and editing stroke texts: the values of the text dialog, the
// texts they make, and the Text mode in which a new text follows the
// cursor until a click fixes it.

#include <functional>
#include <optional>
#include <string>

#include "editor/BoardChange.h"
#include "editor/ModeOptions.h"
#include "editor/MouseTool.h"
#include "model/LayoutObject.h"
#include "model/ObjectId.h"

namespace tracora {

class Editor;
struct BoardHeader;

// The fields of the text dialog; they keep their values for the run.
struct TextToolSettings {
  std::string text;
  double heightMm = 2.0;
  int weight = 1;  // 0 thin, 1 normal, 2 bold
  int style = 1;   // 0 narrow, 1 normal, 2 wide
  bool mirrorHorizontal = false;
  bool mirrorVertical = false;
  int rotation = 0;  // whole degrees, clockwise
  bool addNumber = false;
  int startAt = 0;
  friend bool operator==(const TextToolSettings&, const TextToolSettings&) = default;
};

// Why a text was not made.
enum class TextRefusal { None, NoStrokes, TooLarge };

// Raises the height to the smallest of the weight when the height limit
// option is on: thin 2.5 mm, normal 1.5 mm, bold 1.0 mm.
double limitedTextHeight(double heightMm, int weight);

// The dialog's fields as a text shows them ("Add number" cleared).
TextToolSettings settingsOfText(const LayoutObject& text);

// A new text of the settings at a position: the string (with the number
// appended when given), layer, clearance, strokes generated. refusal tells
// whether it has strokes.
LayoutObject makeToolText(const TextToolSettings& settings, std::optional<int> number, PointF position,
                          std::uint8_t layer, std::int32_t clearance, TextRefusal* refusal);

// Writes the settings into the text with this id as one undo step and
// generates its strokes anew at its position. Nothing changes when the text
// would be refused.
TextRefusal editText(Editor& editor, ObjectId id, const TextToolSettings& settings);

// What the Text mode needs from the window, kept for the run.
struct TextSession {
  TextToolSettings settings;
  int runningNumber = 0;
  // Shows the text dialog on the settings; true on OK.
  std::function<bool(TextToolSettings& settings)> askText;
  // Tells the user why a text was not made.
  std::function<void(TextRefusal refusal)> refused;
};

// The Text mode. start() presets the mirror boxes for the active layer and
// asks for the text; after OK the text is appended (undo step) and follows
// the grid-snapped cursor; a left click fixes it and the next text follows
// (with the next number when "Add number" is on, otherwise after asking
// again). Right click, ESC or a refused text remove the floating text
// without a trace and end the mode.
class TextTool final : public MouseTool {
 public:
  TextTool(Editor& editor, const ModeOptions& options, TextSession& session);
  ~TextTool() override;

  // False when the mode should end at once (Cancel or a refused text).
  bool start();
  ToolResponse press(const PointerEvent& event) override;
  ToolResponse move(const PointerEvent& event) override;
  ToolResponse key(const KeyEvent& event) override;
  ToolResponse finish() override;
  ToolResponse interrupt() override;

  // The floating text, if any.
  std::optional<ObjectId> floating() const { return floating_; }

 private:
  bool ask();
  bool makeFloating();
  PointF snapped(const PointerEvent& e) const;
  // The floating text is there; forgets it when it went from outside.
  bool holding();

  Editor& editor_;
  const ModeOptions& options_;
  TextSession& session_;
  std::optional<ObjectId> floating_;
  std::optional<BoardChange> open_;  // the undo step of the floating text
  PointF at_{};  // where the floating text stands
  bool resume_ = false;  // a command took the floating text; the next move brings it back
};

}  // namespace tracora
