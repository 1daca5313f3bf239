// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The captions of the Gerber layer kinds, in the order of GerberKind.

#include "cam/GerberLayers.h"
#include "model/Texts.h"

namespace tracora {

inline constexpr TextId kGerberKindCaptions[kGerberKindCount] = {
    TextId::GerberKindCopperTop, TextId::GerberKindCopperBottom, TextId::GerberKindSilkTop,
    TextId::GerberKindSilkBottom, TextId::GerberKindInner1,      TextId::GerberKindInner2,
    TextId::GerberKindOutline,   TextId::GerberKindMaskTop,      TextId::GerberKindMaskBottom,
    TextId::GerberKindSmdTop,    TextId::GerberKindSmdBottom};

}  // namespace tracora
