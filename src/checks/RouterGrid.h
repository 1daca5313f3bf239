// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pitch of the autorouter's grid.

namespace tracora {

// base = w * 10000 + 2 * d * 10000 from the two length controls' values in
// mm as they hold them (single precision: 0.4 is held as 0.4000000059...),
// the pitch at which two parallel tracks of width w keep the distance d.
// Off the editor grid the pitch is base. On it, from the editor grid G
// (units): halve while g > base, or double while 2g < base. An editor grid
// of 0 or less (or not a number) gives base.
double routerGridPitch(float widthMm, float distanceMm, double editorGrid, bool onEditorGrid);

}  // namespace tracora
