// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The macro library without its panel: the reference point of a list of
// objects, making a macro from a board's objects, turning and flipping a
// macro, placing it on the board, and the folder tree of macro files.

#include <QString>
#include <QStringList>
#include <vector>

#include "editor/Components.h"
#include "editor/LabelStrokes.h"
#include "model/Board.h"

namespace tracora {

// The top-left pad (or vertex of tracks and zones, or circle centre) of the
// list, comparing rounded values; without any, the top-left corner of the
// extent snapped to the board's grid. With selectedOnly only selected
// objects count.
PointF macroReferencePoint(const ObjectList& list, bool selectedOnly, const BoardHeader& header);

// Copies of the board's selected (or all) objects, unselected, with
// references only among themselves, moved so that their reference point is
// at (0, 0).
ObjectList macroFromBoard(const ObjectList& objects, bool selectedOnly, const BoardHeader& header);

// Whether a macro lies on the top side (the component side rule).
bool macroOnTopSide(const ObjectList& macro);
// Mirrors the macro to the other side: mirrored about x = 0, moved back to
// its reference point, the ID text's placement x offset negated, C1 <-> C2
// and S1 <-> S2.
void flipMacro(ObjectList& macro, const BoardHeader& header);
// Turns the macro 90 degrees clockwise about (0, 0), keeps labels readable
// when asked, moves it back to its reference point, turns the placement
// rotation with it and keeps labels at their automatic places if they were.
void rotateMacro(ObjectList& macro, bool topSide, bool keepLabelsReadable, const BoardHeader& header,
                 const StrokeGenerator& strokes);
// Shows or hides the ID and value texts (the "Add as component" switch).
void showMacroLabels(ObjectList& macro, bool shown);
// The macro holds more than one component number.
bool macroHasSeveralComponents(const ObjectList& macro);

struct MacroPlacement {
  bool asComponent = true;  // keep component numbers (shifted to new ones), else none
  bool vias = false;        // every through-hole pad on copper becomes a via
  // Regenerates an ID text that got the next free number of its prefix.
  StrokeGenerator strokes = labelStrokeGenerator();
};
// Drops the macro on the active board at `at` (one undo step): copies of its
// shown objects, selected, with new group and component numbers, grouped
// when they come from several units; as components their IDs get the next
// free number of their prefix ("R?" -> "R3"). Returns the component number
// of the dropped part when it is exactly one component, else 0.
std::uint16_t placeMacro(Editor& editor, const ObjectList& macro, PointF at, const MacroPlacement& options);

// --- the library folder ---

// Names compared without case, digit runs at the same place by value, the
// shorter name first when one runs out: r2 < R9 < R10.
bool naturalLess(const QString& a, const QString& b);

// A name for a macro or folder that the tree may create or rename to: not
// empty, no path separators, not "." or "..", no characters that file
// systems refuse, no leading or trailing blanks.
bool isValidLibraryName(const QString& name);

struct MacroNode {
  QString name;  // without the extension for macros
  bool folder = false;
  std::vector<MacroNode> children;
  bool footprint = false;  // a KiCad footprint (".kicad_mod") rather than a macro file
};
// The folders, ".lmk" files and KiCad footprints (".kicad_mod", as in the
// ".pretty" folders of KiCad's library) below root (names starting with "."
// skipped, symbolic links never followed), sorted in natural order, folders
// and macros together. Files are not opened. Without `recursive` folders
// come without their children.
std::vector<MacroNode> scanMacroFolder(const QString& root, bool recursive = true);

// Copies the starter macros (the tree below source) into target, creating
// folders as needed and never replacing a file that exists. Returns how
// many files were copied; -1 when target cannot be made.
int installStarterMacros(const QString& source, const QString& target);

}  // namespace tracora
