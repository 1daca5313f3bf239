// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print dialog: layers, special layers, options, arrangement, scale,
// tiles and a live preview of the sheet in which the artwork can be
// dragged; prints on a printer or into a PDF file.

#include <QDialog>
#include <QPageLayout>
#include <optional>

#include "model/Board.h"
#include "model/Texts.h"
#include "platform/Prompts.h"
#include "print/PrintPage.h"

class QCheckBox;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QDoubleSpinBox;
class QLineEdit;

namespace tracora {

class PrintPreview;
class PrintRuler;
class ColourPanel;

class PrintDialog : public QDialog {
  Q_OBJECT
 public:
  PrintDialog(Language language, Prompts& prompts, QWidget* parent = nullptr);

  // `settings` carries colours, offsets, calibration and the last choices.
  void prepare(const Board& board, const PrintSettings& settings, const QString& infoText,
               const QPageLayout& page);
  PrintSettings settings() const;
  const QPageLayout& page() const { return page_; }
  // The printable area in mm.
  QSizeF printableMm() const;
  // Centres the artwork on the printable area.
  void centre();
  // Moves the artwork by a drag of (dx, dy) preview pixels.
  void dragBy(double dx, double dy);
  // Writes the page into a PDF file chosen through the prompts.
  bool printPdf();
  const Board* board() const { return board_; }
  // Where the colour picker keeps its custom colours (COLORS.DAT).
  void setDataFolder(const QString& folder) { dataFolder_ = folder; }
  // Opens the colour picker for panel `index` (0..6 layers C1..O, 7 and 8
  // the solder masks, 9 the drill plan); nothing while black & white is on.
  void pickColour(int index);
  // The tile dialog; its values apply to the page at once after OK.
  void editTiles();
  // The page as a picture on the clipboard, then the clipboard message.
  bool copyToClipboard();
  // The pointer's place on the sheet in preview pixels, for the rulers
  // (a null optional when the pointer left the preview).
  void pointerMoved(std::optional<QPointF> at);

 signals:
  void printRequested();

 private:
  void readControls();
  void update();
  void showColours();

  Language language_;
  Prompts& prompts_;
  const Board* board_ = nullptr;
  PrintSettings settings_;
  QPageLayout page_;
  QString lastInfo_;
  std::array<QCheckBox*, 7> layers_{};
  QCheckBox *mask1_, *mask2_, *drillPlan_;
  QCheckBox *blackWhite_, *mirror_, *crosses_, *frame_, *template_, *negative_, *aidGrid_, *infoLine_, *mirrorSide2_;
  QRadioButton *side1_, *side2_, *below_, *beside_, *oneToOne_, *free_;
  QScrollBar* scale_;
  std::array<ColourPanel*, 10> panels_{};
  PrintPreview* preview_ = nullptr;
  PrintRuler *hRuler_ = nullptr, *vRuler_ = nullptr;
  QString dataFolder_;
  bool built_ = false;  // controls report changes only once all exist
};

// The solder-mask options: which objects open the mask and by how much, and
// the drill-plan text height (mm in the fields, board units in the settings).
class PrintOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  PrintOptionsDialog(Language language, const PrintSettings& settings, QWidget* parent = nullptr);
  // The settings with the dialog's values.
  PrintSettings applied(PrintSettings settings) const;

 private:
  QCheckBox *pads_, *smd_, *others_;
  QDoubleSpinBox *padGrow_, *smdGrow_, *otherGrow_, *textHeight_;
};

// The tile dialog: copies across and down (1..20) and the gap between them
// (0..50 mm).
class TileDialog : public QDialog {
  Q_OBJECT
 public:
  TileDialog(Language language, const PrintSettings& settings, QWidget* parent = nullptr);
  PrintSettings applied(PrintSettings settings) const;

 private:
  QSpinBox *x_, *y_;
  QDoubleSpinBox* distance_;
};

// The calibration dialog: two factors from 0.8 to 1.2.
class CalibrationDialog : public QDialog {
  Q_OBJECT
 public:
  CalibrationDialog(Language language, Prompts& prompts, double x, double y, QWidget* parent = nullptr);
  double x() const { return x_; }
  double y() const { return y_; }
  void accept() override;

 private:
  Language language_;
  Prompts& prompts_;
  double x_, y_;
  QLineEdit *xEdit_, *yEdit_;
};

}  // namespace tracora
