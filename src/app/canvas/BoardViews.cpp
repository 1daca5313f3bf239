// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/BoardViews.h"

#include <QAction>
#include <QFileInfo>
#include <QMouseEvent>
#include <QMenuBar>
#include <QPainter>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/window/FileFolders.h"
#include "app/window/MainWindow.h"
#include "app/window/UiText.h"
#include "app/canvas/DrawingArea.h"
#include "app/board/LayerInfoDialog.h"
#include "app/board/TemplateDialog.h"
#include "model/Ansi.h"
#include "view/PhotoView.h"

namespace tracora {

namespace {

// The pixels a pass may touch: the painter's clip, else its whole device.
QRect paintArea(const QPainter& p) {
  // Rounded outward to whole pixels, so a partly clipped pixel is still included.
  if (p.hasClipping()) return p.clipBoundingRect().toAlignedRect();
  return QRect(QPoint(0, 0), QSize(p.device()->width(), p.device()->height()));
}

}  // namespace

PhotoViewControl::PhotoViewControl(MainWindow& window, DrawingArea& area)
    : QObject(&area), window_(window), area_(area), strip_(new PhotoViewStrip(window.language())) {
  setObjectName(QStringLiteral("PhotoViewControl"));
  // Docked above the drawing area, in the layout that holds it.
  if (auto* layout = area.parentWidget() ? qobject_cast<QBoxLayout*>(area.parentWidget()->layout()) : nullptr) {
    // Inserted at the area's own index, so the strip comes before it in the box layout.
    layout->insertWidget(layout->indexOf(&area), strip_);
  } else {
    // Without a box layout the strip becomes a child of the area instead.
    strip_->setParent(&area);
  }
  strip_->hide();
  if (QSettings* ini = window.settingsFile()) strip_->readSettings(*ini);
  connect(strip_, &PhotoViewStrip::optionsChanged, this, [this] {
    // Option changes while the view is off need no repaint.
    if (active_) area_.canvas().refresh();
  });
  connect(strip_, &PhotoViewStrip::closeRequested, this, [this] { leave(); });
  connect(&window, &MainWindow::writingSettings, this, [this](QSettings& ini) { strip_->writeSettings(ini); });
  // A command that switches the mode ends the photo view.
  connect(&window, &MainWindow::elementsChanged, this, [this] {
    if (active_ && window_.editor().mode != MouseMode::PhotoView) leave();
  });
  // Filtering the viewport sees presses before BoardCanvas::mousePressEvent hands them to the
  // mouse mode.
  area.canvas().QAbstractScrollArea::viewport()->installEventFilter(this);
  area.canvas().addSceneDecorator([this](Scene& scene) {
    if (!active_) return;
    const PhotoOptions o = strip_->options();
    // Runs in every paint of the canvas; when off the scene is left as it is.
    scene.scheme = photoScheme(scene.scheme, o);
    scene.photo = o;
  });
}

bool PhotoViewControl::eventFilter(QObject* watched, QEvent* event) {
  // Only presses are taken; moves and releases still reach the canvas.
  if (!active_ || event->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  BoardCanvas& canvas = area_.canvas();
  if (mouse->button() == Qt::LeftButton)
    canvas.zoomModeClick(canvas.viewport().screenToBoard(mouse->position(), false), true);
  else if (mouse->button() == Qt::RightButton)
    canvas.zoomModeClick({}, false);
  // Every press is consumed while on, including the middle button, so the mouse mode gets none.
  return true;
}

ColourScheme PhotoViewControl::currentScheme() const {
  const ColourScheme normal = area_.canvas().colourScheme();
  return active_ ? photoScheme(normal, strip_->options()) : normal;
}

void PhotoViewControl::enter() {
  if (active_) return;
  active_ = true;
  window_.editor().mode = MouseMode::PhotoView;
  strip_->show();
  area_.canvas().refresh();
  emit activeChanged(true);
}

void PhotoViewControl::leave() {
  if (!active_) return;
  active_ = false;
  // When another mode was chosen already and caused this leave, that mode is kept.
  if (window_.editor().mode == MouseMode::PhotoView) window_.editor().mode = MouseMode::Standard;
  strip_->hide();
  // Written on every leave, not only at shutdown.
  if (QSettings* ini = window_.settingsFile()) strip_->writeSettings(*ini);
  area_.canvas().refresh();
  emit activeChanged(false);
}

void PhotoViewControl::followMode(MouseMode mode) {
  if (mode == MouseMode::PhotoView)
    enter();
  else
    leave();
}

TemplateControl::TemplateControl(MainWindow& window, DrawingArea& area, const PhotoViewControl& photo)
    : QObject(&area), window_(window), area_(area), photo_(photo) {
  setObjectName(QStringLiteral("TemplateControl"));
  // Each board made current loads its own template pictures.
  connect(&window, &MainWindow::boardEntered, this, [this](Board& board) { reload(board); });
  area.canvas().addSceneDecorator([this](Scene& scene) {
    // No template in the photo view, while hidden, or without a board header.
    if (photo_.active() || hidden_ || !scene.header) return;
    if (exclusive_) {
      // Every layer hidden and no plane for this one picture: the template
      // alone on the background.
      exclusiveHeader_ = *scene.header;
      exclusiveHeader_.layerVisible.fill(0);
      exclusiveHeader_.groundPlane.fill(0);
      scene.header = &exclusiveHeader_;
    }
    // Captured after the swap, so the template is drawn against the exclusive header when it is
    // on.
    const BoardHeader* header = scene.header;
    const QColor background = DerivedColours::of(scene.scheme).background;
    scene.drawTemplate = [this, header, background](QPainter& p, const ScreenTransform& t) {
      // Only the pixels the painter's clip allows are drawn.
      pictures_.draw(p, t, *header, background, paintArea(p));
    };
  });
}

QString TemplateControl::projectFolder() const {
  const QString file = window_.project().fileName;
  // Empty while the project has no file name.
  return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

void TemplateControl::reload(Board& board) {
  clampTemplateSettings(board.header);
  QStringList problems;
  for (int side = 0; side < 2; ++side) {
    // Cleared before loading, so a failed load leaves the slot empty rather than holding the
    // previous board's picture.
    pictures_.clear(side);
    const QString name = fromAnsi(board.header.templateFile[size_t(side)]);
    if (name.isEmpty()) continue;
    TemplateLoad load = loadTemplatePicture(name, projectFolder());
    if (load.ok()) {
      pictures_.set(side, std::move(load.picture));
      continue;
    }
    // Names stay in the set for the control's lifetime, so a missing file is reported once even
    // when several boards or reloads use it.
    if (reported_.contains(name)) continue;
    reported_.insert(name);
    problems << templateErrorText(load, name, window_.language());
  }
  // One message for the board, after which the project is open as usual.
  if (!problems.isEmpty())
    window_.prompts().message(MessageKind::Warning, text(TextId::MessageCaption, window_.language()),
                              problems.join(QStringLiteral("\r\r")), Buttons::Ok);
  area_.canvas().refresh();
}

void TemplateControl::openDialog() {
  Board* board = window_.project().active();
  if (!board) return;
  TemplateDialog dialog(window_.language(), board->header, pictures_, window_.prompts(),
                        startFolder(window_.settings(), FolderKind::Template), projectFolder(), &window_);
  // Side 1 opens page 1; any other result opens page 0.
  dialog.setPage(templateSideFor(board->header.activeLayerCode()) == 1 ? 1 : 0);
  // Each change in the dialog marks the project modified and is shown at once.
  connect(&dialog, &TemplateDialog::changed, this, [this] {
    window_.project().modified = true;
    area_.canvas().refresh();
  });
  dialog.exec();
  // The folder is remembered only when a file was chosen.
  if (!dialog.chosenFile().isEmpty()) rememberFolder(window_.settings(), FolderKind::Template, dialog.chosenFile());
  window_.refresh();
  area_.canvas().refresh();
}

void TemplateControl::setHidden(bool hidden) {
  if (hidden_ == hidden) return;
  hidden_ = hidden;
  area_.canvas().refresh();
}

void TemplateControl::setExclusive(bool exclusive) {
  if (exclusive_ == exclusive) return;
  exclusive_ = exclusive;
  area_.canvas().refresh();
}

void installBoardViews(MainWindow& window, DrawingArea& area) {
  // Both controls are children of the area, which owns them.
  auto* photo = new PhotoViewControl(window, area);
  auto* templates = new TemplateControl(window, area, *photo);
  const Language language = window.language();
  QToolBar* tools = window.toolPanel();
  // Without a tool panel the controls still work, but no buttons or menu entry are made.
  if (!tools) return;
  tools->addSeparator();

  QAction* templateButton = tools->addAction(uiText(TextId::TemplateCaption, language));
  templateButton->setObjectName(QStringLiteral("SB_Vorlage"));
  QObject::connect(templateButton, &QAction::triggered, templates, [templates] { templates->openDialog(); });
  // The menu entry is enabled and connected only when it exists.
  if (QAction* item = window.menuBar()->findChild<QAction*>(QStringLiteral("M_ScannedCopy"))) {
    item->setEnabled(true);
    QObject::connect(item, &QAction::triggered, templates, [templates] { templates->openDialog(); });
  }

  // Held down, not clicked.
  auto holdButton = [&](const char* name, TextId caption) {
    auto* b = new QToolButton(tools);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(uiText(caption, language));
    tools->addWidget(b);
    return b;
  };
  QToolButton* hide = holdButton("SB_HideVorlage", TextId::TemplateHide);
  // Pressed and released make a hold: the template is hidden only while the button is down.
  QObject::connect(hide, &QToolButton::pressed, templates, [templates] { templates->setHidden(true); });
  QObject::connect(hide, &QToolButton::released, templates, [templates] { templates->setHidden(false); });
  QToolButton* alone = holdButton("SB_NurVorlage", TextId::TemplateExclusive);
  QObject::connect(alone, &QToolButton::pressed, templates, [templates] { templates->setExclusive(true); });
  QObject::connect(alone, &QToolButton::released, templates, [templates] { templates->setExclusive(false); });

  QAction* info = tools->addAction(uiText(TextId::LayerInfoButton, language));
  info->setObjectName(QStringLiteral("SB_LayerInfo"));
  info->setToolTip(uiText(TextId::LayerInfoHint, language));
  QObject::connect(info, &QAction::triggered, photo, [&window, photo] {
    // Shown with the photo colours while the photo view is on.
    LayerInfoDialog dialog(window.language(), photo->currentScheme(), &window);
    dialog.exec();
  });
}

}  // namespace tracora
