// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scanned-copy dialog (TVorlageDlg): per board side a picture under the
// layout, its resolution, offset, colour and whether it is shown. Every
// change applies at once to the board's header and the pictures.

#include <QDialog>
#include <array>

#include "model/Board.h"
#include "model/Texts.h"
#include "platform/Prompts.h"
#include "view/ScannedTemplate.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace tracora {

// The message for a failed load: the file missing, or not loadable with
// the reason on a second line.
QString templateErrorText(const TemplateLoad& load, const QString& fileName, Language language);

class TemplateDialog : public QDialog {
  Q_OBJECT

 public:
  // `header` and `pictures` belong to the current board and outlive the
  // (modal) dialog. `projectFolder` is where missing files are looked for.
  TemplateDialog(Language language, BoardHeader& header, TemplatePictures& pictures, Prompts& prompts,
                 QString startFolder, QString projectFolder, QWidget* parent = nullptr);

  void setPage(int side);
  // The load button's work after the file dialog: false (with a message)
  // when the picture could not be read; the slot keeps its picture then.
  bool loadFile(int side, const QString& path);
  // The last file chosen in the file dialog, empty when none was.
  QString chosenFile() const { return chosenFile_; }

 signals:
  // A setting or picture of a side changed.
  void changed(int side);

 private:
  struct Page {
    QPushButton* load = nullptr;
    QPushButton* remove = nullptr;
    QCheckBox* show = nullptr;
    QSpinBox* dpi = nullptr;
    QSpinBox* x = nullptr;
    QSpinBox* y = nullptr;
    QLabel* colourLabel = nullptr;
    QPushButton* colour = nullptr;
    QLabel* file = nullptr;
  };
  QWidget* buildPage(int side);
  void refreshPage(int side);
  void chooseFile(int side);
  void chooseColour(int side);
  void removePicture(int side);

  Language language_;
  BoardHeader& header_;
  TemplatePictures& pictures_;
  Prompts& prompts_;
  QString startFolder_;
  QString projectFolder_;
  QString chosenFile_;
  QTabWidget* tabs_ = nullptr;
  std::array<Page, 2> pages_;
  bool refreshing_ = false;
};

}  // namespace tracora
