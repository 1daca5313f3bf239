// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TextTool.h"

#include <algorithm>
#include <cmath>

#include "editor/Editor.h"
#include "model/GeometryTransform.h"
#include "model/GridSnap.h"
#include "model/Rounding.h"
#include "model/TextStrokes.h"

namespace tracora {

// Picks the minimum from the weight code: 0 gives 2.5, 2 gives 1.0, and any other code gives 1.5.
// A height of 1.2 with weight 1 becomes 1.5, and 3.0 stays 3.0.
double limitedTextHeight(double heightMm, int weight) {
  const double minimum = weight == 0 ? 2.5 : weight == 2 ? 1.0 : 1.5;
  return std::max(heightMm, minimum);
}

// Any size2 other than 0 or 2 reads as normal weight. The rotation is folded into 0..359, so -90
// becomes ((-90 % 360) + 360) % 360 = 270.
TextToolSettings settingsOfText(const LayoutObject& t) {
  TextToolSettings s;
  s.text = t.text;
  s.heightMm = t.size1 / kUnitsPerMm;
  s.weight = t.size2 == 2 ? 2 : t.size2 == 0 ? 0 : 1;
  s.style = std::clamp(t.width, 0, 2);
  s.mirrorHorizontal = t.mirrorHorizontal();
  s.mirrorVertical = t.mirrorVertical();
  s.rotation = ((t.textRotation() % 360) + 360) % 360;
  s.addNumber = false;
  return s;
}

namespace {

// Puts the dialog values into the element's generic fields: size1 holds the height in units,
// rounded half-even; size2 holds the weight; width holds the style; thermal and hatchAuto hold the
// two mirror flags; spokePercent holds the rotation. Strokes are not generated here.
void writeSettings(LayoutObject& t, const TextToolSettings& s, std::optional<int> number) {
  t.text = s.text;
  if (number) t.text += std::to_string(*number);
  // The number is appended before the cut, so a text near the byte limit can lose some of its
  // digits.
  if (t.text.size() > kMaxStringBytes) t.text.resize(kMaxStringBytes);
  t.size1 = float(roundHalfEven(s.heightMm * kUnitsPerMm));
  t.size2 = float(std::clamp(s.weight, 0, 2));
  t.width = std::clamp(s.style, 0, 2);
  t.thermal = s.mirrorHorizontal ? 1 : 0;
  t.hatchAuto = s.mirrorVertical ? 1 : 0;
  t.spokePercent = ((s.rotation % 360) + 360) % 360;
}

}  // namespace

// Always returns the text, even when it is refused, so callers must check refusal. A non-positive
// height is refused before any strokes are generated. A generation failure counts as TooLarge, and
// a result with no strokes counts as NoStrokes.
LayoutObject makeToolText(const TextToolSettings& s, std::optional<int> number, PointF position, std::uint8_t layer,
                          std::int32_t clearance, TextRefusal* refusal) {
  LayoutObject t = LayoutObject::makeText(position, "", false, false, layer, 1, 1, 0, 0);
  writeSettings(t, s, number);
  t.clearance = clearance;
  TextRefusal r = TextRefusal::None;
  if (!(t.size1 > 0)) r = TextRefusal::NoStrokes;
  else if (generateStrokes(t) != StrokeResult::Done) r = TextRefusal::TooLarge;
  else if (t.strokes.empty()) r = TextRefusal::NoStrokes;
  if (refusal) *refusal = r;
  return t;
}

TextRefusal editText(Editor& editor, ObjectId id, const TextToolSettings& s) {
  Board* board = editor.board();
  if (!board) return TextRefusal::NoStrokes;
  LayoutObject* found = board->objects.find(id);
  if (!found || found->type != Kind::Text) return TextRefusal::NoStrokes;
  // Works on a copy, so a refused edit leaves the stored text untouched and keeps its position and
  // other fields.
  LayoutObject trial = *found;
  writeSettings(trial, s, std::nullopt);
  if (!(trial.size1 > 0)) return TextRefusal::NoStrokes;
  if (generateStrokes(trial, false) != StrokeResult::Done) return TextRefusal::TooLarge;
  if (trial.strokes.empty()) return TextRefusal::NoStrokes;
  // strokes take the selection of their text
  for (TextStroke& st : trial.strokes) st.selected = trial.selected;
  // The change is opened only after every check has passed, so a refusal records no undo step.
  BoardChange change = editor.change();
  LayoutObject& t = change.modify(*found);
  t = std::move(trial);
  return TextRefusal::None;
}

TextTool::TextTool(Editor& editor, const ModeOptions& options, TextSession& session)
    : editor_(editor), options_(options), session_(session) {}

// Cancels any floating text, so it does not stay on the board after the tool is gone.
TextTool::~TextTool() { finish(); }

// Without an askText callback the current settings are used as they are. Each time the dialog is
// confirmed, numbering restarts at startAt.
bool TextTool::ask() {
  if (session_.askText && !session_.askText(session_.settings)) return false;
  session_.runningNumber = session_.settings.startAt;
  return true;
}

bool TextTool::start() {
  const Board* board = editor_.board();
  if (!board) return false;
  const std::uint8_t layer = board->header.activeLayerCode();
  // Texts on the bottom layers C2 and S2 start with the horizontal mirror set.
  const bool bottom = layer == Layer::C2 || layer == Layer::S2;
  session_.settings.mirrorVertical = false;
  session_.settings.mirrorHorizontal = bottom;
  // Until the pointer moves, the first text stands at the board origin.
  at_ = {float(board->header.originX), float(board->header.originY)};
  return ask() && makeFloating();
}

// Expects a board. The running number is used up only when the text is actually made. Any earlier
// step is dropped before the new held step opens, and the appended text's id becomes floating_.
bool TextTool::makeFloating() {
  Board* board = editor_.board();
  std::optional<int> number;
  if (session_.settings.addNumber) number = session_.runningNumber;
  TextRefusal refusal = TextRefusal::None;
  LayoutObject t = makeToolText(session_.settings, number, at_, board->header.activeLayerCode(),
                                editor_.settings.clearance, &refusal);
  if (refusal != TextRefusal::None) {
    if (session_.refused) session_.refused(refusal);
    return false;
  }
  if (number) ++session_.runningNumber;
  open_.reset();
  open_.emplace(editor_.holdChange());
  floating_ = open_->append(std::move(t)).id();
  return true;
}

PointF TextTool::snapped(const PointerEvent& e) const {
  const Board* board = editor_.board();
  // Holding Ctrl places the text at the raw pointer position instead of the grid point.
  return e.ctrl ? e.board : gridSnap(e.board, board->header);
}

// True only while the held step is open and active and the floating id still exists on the board.
// Otherwise the step is closed and forgotten, and resume_ is set.
bool TextTool::holding() {
  if (open_ && open_->active() && floating_ && editor_.board()->objects.find(*floating_)) return true;
  if (open_) {
    // Taken back from outside: made again at the pointer.
    open_->finish();
    open_.reset();
    floating_.reset();
    resume_ = true;
  }
  return false;
}

ToolResponse TextTool::move(const PointerEvent& e) {
  // holding() runs first and may set resume_, so a text removed from outside is recreated at the
  // pointer in this same move.
  if (!holding() && resume_) {
    resume_ = false;
    at_ = snapped(e);
    editor_.cursorPoint = at_;
    return makeFloating() ? ToolResponse::Preview : ToolResponse::EndMode;
  }
  if (!floating_ || !open_) return ToolResponse::Nothing;
  const PointF p = snapped(e);
  editor_.cursorPoint = p;
  // Staying within the same grid point does nothing, which avoids an empty modification.
  if (p == at_) return ToolResponse::Nothing;
  LayoutObject* t = open_->board().objects.find(*floating_);
  if (!t) return ToolResponse::Nothing;
  // Moves by the difference between the new and old snap points; at_ follows afterwards.
  translate(open_->modify(*t), double(p.x) - at_.x, double(p.y) - at_.y);
  at_ = p;
  return ToolResponse::Preview;
}

ToolResponse TextTool::press(const PointerEvent& e) {
  if (e.button == Button::Right) {
    finish();
    return ToolResponse::EndMode;
  }
  if (e.button != Button::Left) return ToolResponse::Nothing;
  // Running move first places the text at the click point and recreates it if it had been taken
  // away.
  if (move(e) == ToolResponse::EndMode) return ToolResponse::EndMode;
  if (!holding()) return ToolResponse::Nothing;
  // finish() rather than cancel() keeps the placed text in its undo step.
  open_->finish();
  open_.reset();
  floating_.reset();
  // With "Add number" on there is no new dialog; makeFloating already advanced the number.
  if (!session_.settings.addNumber && !ask()) return ToolResponse::EndMode;
  if (!makeFloating()) return ToolResponse::EndMode;
  return ToolResponse::Committed;
}

ToolResponse TextTool::key(const KeyEvent& e) {
  if (e.key == Key::Escape) {
    finish();
    return ToolResponse::EndMode;
  }
  return ToolResponse::Nothing;
}

ToolResponse TextTool::interrupt() {
  if (!open_) return ToolResponse::Nothing;
  finish();
  // The same text comes back at the pointer once the command is done.
  if (session_.settings.addNumber) --session_.runningNumber;
  // Set after finish(), because finish() clears it.
  resume_ = true;
  return ToolResponse::Cancelled;
}

ToolResponse TextTool::finish() {
  resume_ = false;
  if (!open_) return ToolResponse::Nothing;
  // Cancelling the held step removes the floating text together with its step.
  open_->cancel();
  open_.reset();
  floating_.reset();
  return ToolResponse::Cancelled;
}

}  // namespace tracora
