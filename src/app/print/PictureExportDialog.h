// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture export dialog (BMP, JPEG, PNG, GIF): resolution 100..1200 dpi,
// colour or black and white, the resulting size and the memory it takes.

#include <QDialog>

#include "model/Board.h"
#include "model/Texts.h"
#include "platform/Prompts.h"
#include "print/StripWriters.h"

class QLabel;
class QRadioButton;
class QSlider;

namespace tracora {

class PictureExportDialog : public QDialog {
  Q_OBJECT
 public:
  PictureExportDialog(Language language, Prompts& prompts, QWidget* parent = nullptr);

  // Trackbar position 1..12 (times 100 dpi) and colour, as stored.
  void setChoice(int position, bool colour);
  int position() const;
  int dpi() const { return position() * 100; }
  bool colour() const;
  void prepare(const BoardHeader& header, PictureFormat format);

  void accept() override;

 private:
  void update();

  Language language_;
  Prompts& prompts_;
  BoardHeader header_;
  QSlider* track_;
  QRadioButton* blackWhite_;
  QRadioButton* colourButton_;
  QLabel* size_;
  QLabel* resolution_;
  QLabel* pixels_;
  QLabel* memory_;
};

}  // namespace tracora
