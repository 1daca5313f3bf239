// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small hook for the window tests, on only when the environment names a
// folder (TRACORA_TEST_PROBE): the tests drive the real window with the
// mouse and keys, and ask here where a control is and what state it is in,
// by its object name, instead of guessing screen positions.
//
// The test writes one line "ID COMMAND NAME" into FOLDER/request (written
// elsewhere and renamed); the probe removes it and answers in FOLDER/answer
// (renamed into place): the line "id ID", then "key value" lines.
//   widget NAME  a visible widget (any, when none is visible): found,
//                visible, enabled, checked, focus, rect (global x y w h),
//                shown (the part not cut off by its parents or the screen),
//                rows (lists), text (label, button, edit, window title)
//   action NAME  an action or menu: where it shows in an open menu, the menu
//                bar or a tool bar, and enabled, checked, text
// Every answer ends with "busy 1" while a long computation runs.
//   item VIEW TEXT  the row showing TEXT in the list or tree VIEW: visible,
//                rect, current
//   focus        the object name of the widget with the keyboard focus, and
//                the active window's title

#include <QObject>
#include <QString>

class QTimer;

namespace tracora {

class WindowProbe : public QObject {
 public:
  WindowProbe(const QString& folder, QObject* parent);

  // The folder named by TRACORA_TEST_PROBE, empty when the hook is off.
  static QString folderFromEnvironment();

 private:
  void poll();
  QString answer(const QString& command, const QString& name) const;

  QString folder_;
  QTimer* timer_;
};

}  // namespace tracora
