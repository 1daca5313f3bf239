// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Captions of the component dialog, the component list and the macro panel
// in the three languages.

#include <QString>

#include "model/Texts.h"

namespace tracora {

enum class ComponentText {
  DialogCaption, Id, Value, Height, Style, Weight, Layer, Visible, Narrow, Normal, Wide, Thin, Bold,
  AlignText, UsePickPlace, Rotation, Package, Comment, Centre, Copper, Silkscreen, Both, OffsetX, OffsetY,
  ZeroOffset, BreakUp, ShowPickPlace, HidePickPlace, Ok, Cancel,
  ListNo, ListId, ListValue, ListLayer, ListRot, ListPackage, ListComment, ListExport, ListFit,
  CheckNumber, CheckLayer, CheckRotation, CheckPackage, CheckComment,
  AddAsComponent, SaveMacro, DeleteMacro, RotateMacro, FlipMacro, Vias, NewFolder, MacroFilter,
  ComponentsCaption, MacrosCaption, ComponentMenu, LoadingMacros
};

QString componentText(ComponentText id, Language language);

}  // namespace tracora
