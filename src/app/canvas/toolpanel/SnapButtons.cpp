// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/toolpanel/SnapButtons.h"

#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include "app/window/MainWindow.h"
#include "app/window/UiText.h"
#include "app/canvas/CanvasEditing.h"
#include "editor/ModeController.h"

namespace tracora {

namespace {

// Takes the caption as the text before the first '|'. With no '|', indexOf gives -1 and left(-1)
// returns the whole string, so the caption is the full text.
QString captionOf(const QString& text) { return text.left(text.indexOf(QLatin1Char('|'))); }
// Takes the hint as the text after the first '|'. For "Capture|Snap to pads" this gives "Snap to
// pads". With no '|', mid(0) also returns the whole text, so caption and hint are then the same.
QString hintOf(const QString& text) { return text.mid(text.indexOf(QLatin1Char('|')) + 1); }

// Level 1 gives the small-range text and level 2 the big-range text. Any other value gives the off
// text.
TextId rubberbandText(int level) {
  return level == 1 ? TextId::HintRubberbandSmall : level == 2 ? TextId::HintRubberbandBig : TextId::HintRubberbandOff;
}

// Stored levels other than 1 or 2 count as off: 3 or -1 both become 0.
int validLevel(int level) { return level == 1 || level == 2 ? level : 0; }

}  // namespace

// Level 0 draws a red stroke across the pad. Level 1 draws a ring of radius 5.5 and every other
// level a ring of 8.5, so callers pass the result of validLevel.
QImage rubberbandGlyph(int level) {
  // A pad with a track leaving it; the ring around the pad shows how far
  // from its centre a track end is taken along.
  QImage glyph(20, 20, QImage::Format_ARGB32_Premultiplied);
  // A newly made QImage holds uninitialised pixels, so it is cleared before anything is painted.
  glyph.fill(Qt::transparent);
  QPainter p(&glyph);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(200, 120, 0), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(10, 10), QPointF(18, 2));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 120, 0));
  p.drawEllipse(QPointF(10, 10), 4, 4);
  p.setBrush(Qt::NoBrush);
  if (level == 0) {
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawLine(QPointF(3, 17), QPointF(17, 3));
  } else {
    p.setPen(QPen(QColor(0, 90, 200), 1.5));
    const double r = level == 1 ? 5.5 : 8.5;
    p.drawEllipse(QPointF(10, 10), r, r);
  }
  return glyph;
}

// Both buttons are children of the bar and sit after a new separator. Their state is never kept in
// the buttons; it is always read back from the settings.
void addSnapButtons(QToolBar& bar, MainWindow& window, CanvasEditing& editing) {
  const Language language = window.language();
  auto* capture = new QToolButton(&bar);
  capture->setObjectName(QStringLiteral("SB_Fang"));
  const QString captureText = uiText(TextId::HintCapture, language);
  capture->setText(captionOf(captureText));
  capture->setToolTip(hintOf(captureText));
  capture->setCheckable(true);
  auto* rubberband = new QToolButton(&bar);
  rubberband->setObjectName(QStringLiteral("SB_Gummiband"));
  bar.addSeparator();
  bar.addWidget(capture);
  bar.addWidget(rubberband);

  // Only copies the settings into the buttons and writes nothing back: the check state, then the
  // icon, caption and tool tip of the current level.
  const auto show = [&window, capture, rubberband, language] {
    const AppSettings& s = window.settings();
    capture->setChecked(s.capture);
    const int level = validLevel(s.rubberbandCapture);
    const QString text = uiText(rubberbandText(level), language);
    rubberband->setIcon(QPixmap::fromImage(rubberbandGlyph(level)));
    rubberband->setText(captionOf(text));
    rubberband->setToolTip(hintOf(text));
  };
  // The settings hold both switches; the editor reads them from there.
  const auto take = [&window, &editing, show] {
    AppSettings& s = window.settings();
    s.rubberbandCapture = validLevel(s.rubberbandCapture);
    window.editor().settings.rubberband = s.rubberbandCapture;
    editing.modes().options.capture = s.capture;
    show();
  };
  // clicked passes the new check state, which becomes the setting before take pushes it on.
  QObject::connect(capture, &QToolButton::clicked, &bar, [&window, take](bool on) {
    window.settings().capture = on;
    take();
  });
  QObject::connect(rubberband, &QToolButton::clicked, &bar, [&window, take] {
    AppSettings& s = window.settings();
    // Cycles 0 → 1 → 2 → 0. A stored 5 is first read as 0 and so becomes 1.
    s.rubberbandCapture = (validLevel(s.rubberbandCapture) + 1) % 3;
    take();
  });
  // A settings change made elsewhere runs take again, so the editor and the buttons follow it.
  // Using the bar as context ends these connections when the bar goes.
  QObject::connect(&window, &MainWindow::settingsChanged, &bar, take);
  // Brings the editor, the modes and the buttons in line with the settings once at start.
  take();
}

}  // namespace tracora
