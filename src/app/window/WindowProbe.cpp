// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/WindowProbe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

namespace tracora {
namespace {

// A rectangle as four numbers "x y w h"; an empty QRect prints as "0 0 0 0".
QString rectText(const QRect& r) {
  return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Line breaks become spaces so that each value stays on its own "key value" line of the answer.
QString oneLine(QString text) { return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace('\r', ' '); }

// The part of a widget on the screen that no parent cuts off, in global pixels.
QRect shownPart(const QWidget& w) {
  // A hidden widget reports an empty rectangle.
  if (!w.isVisible()) return {};
  // Starts from the widget's global rectangle and intersects it with each ancestor's: a child at
  // global x 90, width 40, inside a parent from x 0 to 100 keeps x 90, width 10.
  QRect shown(w.mapToGlobal(QPoint(0, 0)), w.size());
  for (const QWidget* p = w.parentWidget(); p; p = p->parentWidget())
    shown &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
  // Finally clips it to the screen the widget is on.
  if (const QScreen* screen = w.screen()) shown &= screen->geometry();
  return shown;
}

// A widget by its name; else the tool-bar button of an action by that name.
QWidget* widgetNamed(const QString& name) {
  // A visible widget with the name wins; the first hidden one is kept as a fallback, so a hidden
  // control is still reported with visible 0.
  QWidget* any = nullptr;
  for (QWidget* w : QApplication::allWidgets()) {
    if (w->objectName() != name) continue;
    if (w->isVisible()) return w;
    if (!any) any = w;
  }
  if (any) return any;
  // Only when no widget has the name: looks for an action of that name in every tool bar and
  // returns its button.
  for (QWidget* w : QApplication::allWidgets())
    if (auto* bar = qobject_cast<QToolBar*>(w))
      for (QAction* a : bar->actions())
        if (a->objectName() == name)
          if (QWidget* button = bar->widgetForAction(a)) return button;
  return nullptr;
}

// The text is taken by widget type; any other widget reports its window title.
QString widgetText(const QWidget& w) {
  if (auto* l = qobject_cast<const QLabel*>(&w)) return l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(&w)) return b->text();
  if (auto* e = qobject_cast<const QLineEdit*>(&w)) return e->text();
  if (auto* c = qobject_cast<const QComboBox*>(&w)) return c->currentText();
  return w.windowTitle();
}

// Where an action shows: an open menu, a shown menu bar, a tool bar's button.
QRect actionPlace(QAction* action) {
  // Returns the first visible menu, menu bar or tool bar that shows the action; actionGeometry is
  // local, so it is mapped to global through that container.
  for (QWidget* w : QApplication::allWidgets()) {
    if (!w->isVisible()) continue;
    QRect r;
    if (auto* menu = qobject_cast<QMenu*>(w)) r = menu->actionGeometry(action);
    else if (auto* bar = qobject_cast<QMenuBar*>(w)) r = bar->actionGeometry(action);
    else if (auto* tools = qobject_cast<QToolBar*>(w)) {
      // The tool-bar button's position relative to the tool bar, so the same mapping below works
      // for all three containers.
      if (QWidget* button = tools->widgetForAction(action); button && button->isVisible())
        r = QRect(button->mapTo(tools, QPoint(0, 0)), button->size());
    }
    // An invalid or empty rectangle means this widget does not show the action, and the search
    // goes on.
    if (r.isValid() && !r.isEmpty()) return QRect(w->mapToGlobal(r.topLeft()), r.size());
  }
  return {};
}

// Searches each top-level window for an action of that name, then for a menu of that name, which
// stands for its menu-bar action.
QAction* actionNamed(const QString& name) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* a = top->findChild<QAction*>(name)) return a;
    if (auto* m = top->findChild<QMenu*>(name)) return m->menuAction();
  }
  return nullptr;
}

}  // namespace

// Empty when the variable is not set, and then no probe is created.
QString WindowProbe::folderFromEnvironment() { return qEnvironmentVariable("TRACORA_TEST_PROBE"); }

WindowProbe::WindowProbe(const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder), timer_(new QTimer(this)) {
  // Creates the folder so that the test can drop its first request into it.
  QDir().mkpath(folder_);
  connect(timer_, &QTimer::timeout, this, &WindowProbe::poll);
  // Checks for a request every 50 ms from the event loop, so answers are read in the GUI thread
  // between events.
  timer_->start(50);
}

void WindowProbe::poll() {
  QFile request(QDir(folder_).filePath(QStringLiteral("request")));
  // No request file yet: nothing to do until the next tick.
  if (!request.open(QIODevice::ReadOnly)) return;
  const QString line = QString::fromUtf8(request.readLine()).trimmed();
  request.close();
  // The request is removed before answering, so the next tick does not answer it again.
  request.remove();
  // The first word is the id, the second the command; the rest is the name and may hold spaces, as
  // "item VIEW TEXT" needs.
  const QString id = line.section(QLatin1Char(' '), 0, 0);
  const QString command = line.section(QLatin1Char(' '), 1, 1);
  const QString name = line.section(QLatin1Char(' '), 2);
  const QString text = QStringLiteral("id ") + id + QLatin1Char('\n') + answer(command, name);
  const QString answerPath = QDir(folder_).filePath(QStringLiteral("answer"));
  // Written to "answer.new" first and renamed, so the test never reads a half-written answer.
  QFile out(answerPath + QStringLiteral(".new"));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  out.write(text.toUtf8());
  out.close();
  // QFile::rename does not overwrite an existing file, so the previous answer is removed first.
  QFile::remove(answerPath);
  out.rename(answerPath);
}

QString WindowProbe::answer(const QString& command, const QString& name) const {
  QStringList lines;
  // Every entry becomes one "key value" line, and flags are written as 1 or 0.
  auto add = [&lines](const char* key, const QString& value) { lines << QLatin1String(key) + ' ' + value; };
  auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
  if (command == QLatin1String("widget")) {
    QWidget* w = widgetNamed(name);
    add("found", flag(w));
    if (w) {
      add("visible", flag(w->isVisible()));
      add("enabled", flag(w->isEnabled()));
      auto* button = qobject_cast<QAbstractButton*>(w);
      // A widget that is not a button reports checked 0.
      add("checked", flag(button && button->isChecked()));
      add("focus", flag(w->hasFocus()));
      // rect is the whole widget in global pixels; shown is only the part that its parents and the
      // screen leave visible.
      add("rect", rectText(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())));
      add("shown", rectText(shownPart(*w)));
      if (auto* list = qobject_cast<QListWidget*>(w)) add("rows", QString::number(list->count()));
      if (auto* view = qobject_cast<QAbstractItemView*>(w)) add("current", oneLine(view->currentIndex().data().toString()));
      add("text", oneLine(widgetText(*w)));
    }
  } else if (command == QLatin1String("action")) {
    QAction* a = actionNamed(name);
    add("found", flag(a));
    if (a) {
      const QRect place = actionPlace(a);
      add("visible", flag(!place.isEmpty()));
      add("enabled", flag(a->isEnabled()));
      add("checked", flag(a->isChecked()));
      add("rect", rectText(place));
      add("text", oneLine(a->text()));
    }
  } else if (command == QLatin1String("item")) {
    // "item VIEW TEXT": the row of a list or tree whose text is TEXT.
    auto* view = qobject_cast<QAbstractItemView*>(widgetNamed(name.section(QLatin1Char(' '), 0, 0)));
    // Everything after the view's name is the wanted row text, so it may contain spaces.
    const QString wanted = name.section(QLatin1Char(' '), 1);
    QModelIndex index;
    if (view && view->model()) {
      // Matches the display text exactly, from the first row down into tree children, and keeps
      // only the first hit.
      const QModelIndexList hits = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, wanted, 1,
                                                        Qt::MatchExactly | Qt::MatchRecursive);
      if (!hits.isEmpty()) index = hits.front();
    }
    add("found", flag(index.isValid()));
    if (index.isValid()) {
      // Clipped to the viewport: a row scrolled out of sight gives an empty rectangle and is
      // reported as not visible.
      QRect r = view->visualRect(index) & view->viewport()->rect();
      if (r.isValid()) r = QRect(view->viewport()->mapToGlobal(r.topLeft()), r.size());
      add("visible", flag(view->isVisible() && r.isValid() && !r.isEmpty()));
      add("enabled", flag(view->isEnabled()));
      add("current", flag(view->currentIndex() == index));
      add("rect", rectText(r));
      // rect and shown are the same here, because the row was already clipped to the viewport.
      add("shown", rectText(r));
    }
  } else if (command == QLatin1String("focus")) {
    // With no focus widget or no active window, the fields are written with empty values.
    QWidget* f = QApplication::focusWidget();
    add("widget", f ? f->objectName() : QString());
    add("class", f ? QString::fromLatin1(f->metaObject()->className()) : QString());
    QWidget* active = QApplication::activeWindow();
    add("window", active ? oneLine(active->windowTitle()) : QString());
  } else {
    add("error", QStringLiteral("unknown command"));
  }
  // A long computation (check, autorouter) runs with the wait cursor.
  add("busy", flag(QApplication::overrideCursor() != nullptr));
  // Every line ends with "\n", the last one included.
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace tracora
