// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "General settings": nine pages chosen from a tree; OK applies all of them
// at once, Cancel discards every change including colour edits.

#include <QDialog>
#include <array>

#include "settings/Settings.h"
#include "platform/Folders.h"
#include "platform/Prompts.h"
#include "view/ColourScheme.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;

namespace tracora {

// Count of user colour schemes; userSchemes_ and schemeChanged_ are sized by it, and userScheme(n)
// takes n from 1 to this count and reads index n - 1.
inline constexpr int kUserSchemeCount = 3;

enum class SettingsPage { General, Colours, Directories, MacroDirectory, UndoDepth, Imax, Hotkeys, Crosshair, AutoSave };

class GeneralSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // initial_, result_ and folders_ are held by value, so the dialog keeps its own copies. prompts_
  // is a reference, so the Prompts object must outlive the dialog.
  GeneralSettingsDialog(Language language, const AppSettings& settings, const Folders& folders, Prompts& prompts,
                        QWidget* parent = nullptr);

  void showPage(SettingsPage page);
  // The settings with every page applied (valid after OK).
  AppSettings settings() const { return result_; }
  // A user scheme (1..3) as edited.
  const ColourScheme& userScheme(int n) const { return userSchemes_[size_t(n - 1)]; }

  void accept() override;

 private:
  QWidget* generalPage();
  QWidget* coloursPage();
  QWidget* directoriesPage();
  QWidget* macroPage();
  QWidget* undoPage();
  QWidget* imaxPage();
  QWidget* hotkeysPage();
  QWidget* crosshairPage();
  QWidget* autoSavePage();

  QCheckBox* checkBox(const char* name, TextId caption, bool checked);
  void addPage(TextId caption, QWidget* page);
  void schemeChosen(int index);
  void showSchemeColours();
  void pickColour(int entry);
  void resetScheme();
  void updateFolderFields();
  void changeHotkey();
  void fillHotkeyList();

  Language language_;
  AppSettings initial_;
  AppSettings result_;
  Folders folders_;
  Prompts& prompts_;

  QTreeWidget* tree_ = nullptr;
  QStackedWidget* pages_ = nullptr;

  QButtonGroup* unit_ = nullptr;
  QButtonGroup* drillColour_ = nullptr;
  QCheckBox* boardZoom_ = nullptr;
  // Ties a check box to a bool field of AppSettings through a pointer to member, so one loop over
  // options_ can read or write any such field, as in result_.*field = box->isChecked().
  struct BoolOption {
    QCheckBox* box;
    bool AppSettings::*field;
  };
  std::vector<BoolOption> options_;

  QComboBox* scheme_ = nullptr;
  // One button per SchemeEntry. The empty braces value-initialise every pointer to null until the
  // colours page creates the buttons.
  std::array<QPushButton*, SchemeEntry::Count> colourFields_{};
  QPushButton* resetScheme_ = nullptr;
  std::array<ColourScheme, kUserSchemeCount> userSchemes_{};
  // One flag per user scheme, with the same indices as userSchemes_; all start false because of
  // the empty braces.
  std::array<bool, kUserSchemeCount> schemeChanged_{};
  int shownScheme_ = 0;

  // Both arrays are indexed by folder kind and have kFolderKindCount entries. They start as null
  // pointers.
  std::array<QLineEdit*, kFolderKindCount> folderEdits_{};
  std::array<QPushButton*, kFolderKindCount> folderButtons_{};
  QCheckBox* equalDir_ = nullptr;

  QLabel* macroRoot_ = nullptr;
  QString macroRootValue_;

  // What the number fields showed when the dialog opened.
  int shownUndo_ = 0, shownCopper_ = 0, shownTemperature_ = 0, shownMinutes_ = 0;
  QSpinBox* undoDepth_ = nullptr;
  QSpinBox* copperThickness_ = nullptr;
  QSpinBox* temperatureRise_ = nullptr;

  QListWidget* hotkeyList_ = nullptr;
  QComboBox* hotkeyLetter_ = nullptr;
  QString hotkeys_;

  QButtonGroup* crossBackground_ = nullptr;

  QCheckBox* autoSave_ = nullptr;
  QSpinBox* autoSaveMinutes_ = nullptr;
};

}  // namespace tracora
