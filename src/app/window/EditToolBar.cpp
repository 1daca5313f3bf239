// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/EditToolBar.h"

#include <QActionGroup>
#include <QToolButton>

#include "app/window/EditIcons.h"
#include "app/window/UiText.h"

namespace tracora {
namespace {

// Removes every '&' mnemonic marker, so a menu caption such as "&Undo" becomes "Undo" for a bar
// title or button text.
QString hint(TextId caption, Language language) { return uiText(caption, language).remove(QLatin1Char('&')); }

}  // namespace

// The returned struct holds only raw pointers. The bar is parented to the window and the menus to
// the bar, so Qt owns them, and copying the struct copies the pointers only.
EditToolBar EditToolBar::build(QMainWindow* window, Language language) {
  EditToolBar t;
  t.bar = new QToolBar(hint(TextId::MenuEdit, language), window);
  t.bar->setObjectName(QStringLiteral("ToolBar1"));
  t.bar->setMovable(false);
  window->addToolBar(Qt::TopToolBarArea, t.bar);

  // The lambda captures t by reference. The order of the calls below is the order of the buttons
  // on the bar, with separators placed between the groups.
  const auto button = [&](const char* name, EditIcon icon, TextId caption) {
    QAction* a = t.bar->addAction(editIcon(icon), hint(caption, language));
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  t.undo = button("TB_Undo", EditIcon::Undo, TextId::MenuUndo);
  t.redo = button("TB_Redo", EditIcon::Redo, TextId::MenuRedo);
  t.bar->addSeparator();
  t.copy = button("TB_Copy", EditIcon::Copy, TextId::MenuCopy);
  t.cut = button("TB_Cut", EditIcon::Cut, TextId::MenuCut);
  t.paste = button("TB_Paste", EditIcon::Paste, TextId::MenuPaste);
  t.duplicate = button("TB_Duplizieren", EditIcon::Duplicate, TextId::MenuDuplicate);
  t.deleteSelection = button("TB_Delete", EditIcon::Delete, TextId::MenuDelete);
  t.bar->addSeparator();
  t.rotate = button("TB_Rotieren", EditIcon::Rotate, TextId::MenuRotate);
  t.mirrorHorizontal = button("TB_HSpiegeln", EditIcon::MirrorHorizontal, TextId::MenuMirrorHorizontal);
  t.mirrorVertical = button("TB_VSpiegeln", EditIcon::MirrorVertical, TextId::MenuMirrorVertical);
  t.snapToGrid = button("TB_AmRasterAusrichten", EditIcon::SnapToGrid, TextId::MenuSnapToGrid);
  t.align = button("TB_Ausrichten", EditIcon::Align, TextId::AlignObjects);
  t.bar->addSeparator();
  t.group = button("TB_Gruppieren", EditIcon::Group, TextId::MenuBuildGroup);
  t.ungroup = button("TB_GruppeAufloesen", EditIcon::Ungroup, TextId::MenuSplitGroup);

  t.anglePopup = new QMenu(t.bar);
  t.anglePopup->setObjectName(QStringLiteral("WinkelPopup"));
  // The action group is exclusive by default, so checking one angle item unchecks the others.
  auto* angles = new QActionGroup(t.anglePopup);
  const char* angleNames[] = {"Angle90", "Angle45", "Angle15", "Angle5", "AngleUser"};
  // There are five items. Indices 0 to 3 take captions from kFixedAngles in order ("90°", "45°",
  // "15°", "5°"), and index 4, the user item, starts with an empty caption.
  for (size_t i = 0; i < t.angleItems.size(); ++i) {
    // The user item's caption shows the user value; it is set when the menu opens.
    const QString caption = i < kFixedAngles.size() ? QString::number(kFixedAngles[i]) + QStringLiteral("°") : QString();
    QAction* a = t.anglePopup->addAction(caption);
    a->setObjectName(QString::fromLatin1(angleNames[i]));
    a->setCheckable(true);
    angles->addAction(a);
    t.angleItems[i] = a;
  }
  // widgetForAction returns the tool button made for rotate. In MenuButtonPopup mode a click on
  // the button itself runs rotate, and only the arrow opens the angle menu.
  if (auto* b = qobject_cast<QToolButton*>(t.bar->widgetForAction(t.rotate))) {
    b->setMenu(t.anglePopup);
    b->setPopupMode(QToolButton::MenuButtonPopup);
  }

  t.alignPopup = new QMenu(t.bar);
  t.alignPopup->setObjectName(QStringLiteral("AusrichtenPopup"));
  const std::pair<const char*, TextId> kinds[] = {
      {"AlignTop", TextId::AlignTop},   {"AlignBottom", TextId::AlignBottom},
      {"AlignLeft", TextId::AlignLeft}, {"AlignRight", TextId::AlignRight},
      {"AlignHorizontalCentre", TextId::AlignHorizontalCentre},
      {"AlignVerticalCentre", TextId::AlignVerticalCentre}};
  // Tags start at 1, so the six kinds get the data 1 to 6 in the listed order: top 1, bottom 2,
  // left 3, right 4, horizontal centre 5, vertical centre 6.
  int tag = 1;
  for (const auto& [name, caption] : kinds) {
    // Unlike the button hints, these menu captions keep their '&' markers.
    QAction* a = t.alignPopup->addAction(uiText(caption, language));
    a->setObjectName(QString::fromLatin1(name));
    a->setData(tag++);
  }
  if (auto* b = qobject_cast<QToolButton*>(t.bar->widgetForAction(t.align))) {
    b->setMenu(t.alignPopup);
    // InstantPopup opens the menu on any press, so the align button shows its kinds instead of
    // triggering the align action directly.
    b->setPopupMode(QToolButton::InstantPopup);
  }
  return t;
}

}  // namespace tracora
