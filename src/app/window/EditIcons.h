// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the edit tool bar, drawn here so that they scale and need
// no image files.

#include <QIcon>

namespace tracora {

enum class EditIcon {
  Undo,
  Redo,
  Copy,
  Cut,
  Paste,
  Duplicate,
  Delete,
  Rotate,
  MirrorHorizontal,
  MirrorVertical,
  SnapToGrid,
  Align,
  Group,
  Ungroup,
};

QIcon editIcon(EditIcon kind);

}  // namespace tracora
