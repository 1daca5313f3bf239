// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one Gerber file of a board should show, painted independently of the
// Gerber writer (the program's own layer picture, which its fabrication
// check uses too).

#include "GerbvPicture.h"
#include "fab/LayerPicture.h"

namespace tracora::test {

using tracora::expectedLayerPicture;

}  // namespace tracora::test
