// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys of the commands that both the menu bar and the canvas's context
// menu offer, so that both show the same key. Plain letters are the mode
// hotkeys of the canvas: these keys all hold CTRL, or are keys the canvas
// leaves alone.

#include <QKeySequence>

namespace tracora::editKeys {

inline QKeySequence duplicate() { return QKeySequence(Qt::CTRL | Qt::Key_D); }
inline QKeySequence rotate() { return QKeySequence(Qt::CTRL | Qt::Key_R); }
inline QKeySequence mirrorHorizontal() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H); }
inline QKeySequence mirrorVertical() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V); }
inline QKeySequence snapToGrid() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G); }
inline QKeySequence zoomBoard() { return QKeySequence(Qt::Key_Home); }
inline QKeySequence zoomObjects() { return QKeySequence(Qt::CTRL | Qt::Key_Home); }
inline QKeySequence zoomSelection() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Home); }
inline QKeySequence zoomPrevious() { return QKeySequence(Qt::ALT | Qt::Key_Left); }

}  // namespace tracora::editKeys
