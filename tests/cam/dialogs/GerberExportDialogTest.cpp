// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <deque>

#include "app/cam/DrillDataDialog.h"
#include "app/cam/DrillListDialog.h"
#include "app/cam/GerberExportDialog.h"
#include "app/cam/LengthSpin.h"
#include "generator/BoardGenerator.h"

namespace tracora {
namespace {

// Answers the questions from a script and records them.
class ScriptedPrompts : public Prompts {
 public:
  // These are answers to hand out in order, and the texts of all questions asked.
  std::deque<Answer> answers;
  QStringList asked;
  // Each question's text is recorded, then the next scripted answer is returned. Once the script
  // is used up, every question is answered Ok.
  Answer message(MessageKind, const QString&, const QString& text, Buttons) override {
    asked << text;
    if (answers.empty()) return Answer::Ok;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  // The file and folder choosers always return an empty name.
  QString openFileName(const FileDialogRequest&) override { return {}; }
  QString saveFileName(const FileDialogRequest&) override { return {}; }
  QString folderName(const QString&, const QString&) override { return {}; }
};

// The project file name gives the base "amp" of the written file names. The target folder is the
// temporary directory.
class GerberDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    gen::generateBoard(board_, 300, 4, true);
    context_.board = &board_;
    context_.projectFile = "/somewhere/amp.trc6";
    context_.folder = dir_.path();
  }
  Board board_;
  GerberExportContext context_;
  QTemporaryDir dir_;
  ScriptedPrompts prompts_;
};

// Three kinds are ticked and an empty amp_copper_top.gbr already exists. The single Cancel answers
// the overwrite question, so only the other two files are written. The memo lists exactly those
// two.
TEST_F(GerberDialog, CancelOnOverwriteSkipsOnlyThatFile) {
  GerberExportDialog d(Language::English, prompts_, GerberSettings::defaults());
  d.prepare(context_);
  for (const GerberKindInfo& k : allGerberKinds()) d.setKindChecked(k.kind, false);
  for (GerberKind k : {GerberKind::CopperTop, GerberKind::CopperBottom, GerberKind::SilkTop})
    d.setKindChecked(k, true);
  QFile existing(QDir(dir_.path()).filePath("amp_copper_top.gbr"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  // Only the first question gets Cancel; any later one gets Ok.
  prompts_.answers = {Answer::Cancel};
  EXPECT_EQ(d.exportFiles(), 2);
  const QString memo = d.memoText();
  EXPECT_TRUE(memo.startsWith("Created files:"));
  EXPECT_EQ(memo.count("-> "), 2);
  EXPECT_TRUE(memo.trimmed().endsWith("2 files created."));
  EXPECT_EQ(QFileInfo(existing).size(), 0);  // left as it was
}

// The layers that hold objects start ticked; one unticked stays so at the
// next opening; each file name shows whole.
TEST_F(GerberDialog, LayersWithObjectsStartTickedAndNamesShowWhole) {
  // This 40 x 30 mm board holds one C1 track only, so CB_K1 alone starts ticked.
  Board small("Small", BoardHeader::forSize(400000, 300000));
  LayoutObject t = LayoutObject::makeTrack(3000, Layer::C1);
  t.points = {{10000, -10000}, {90000, -10000}};
  small.objects.append(t);
  context_.board = &small;
  context_.projectFile = "/somewhere/a project with a long name.trc6";
  GerberExportDialog d(Language::English, prompts_, GerberSettings::defaults());
  d.prepare(context_);
  auto box = [&d](const char* name) { return d.findChild<QCheckBox*>(name); };
  EXPECT_TRUE(box("CB_K1")->isChecked());
  EXPECT_FALSE(box("CB_K2")->isChecked());
  EXPECT_FALSE(box("CB_B1")->isChecked());
  box("CB_K1")->setChecked(false);
  // After unticking K1, the fully used board is prepared in the same dialog. K1 stays unticked,
  // while the other used layers start ticked.
  context_.board = &board_;  // every layer in use
  d.prepare(context_);
  EXPECT_FALSE(box("CB_K1")->isChecked());
  EXPECT_TRUE(box("CB_K2")->isChecked());
  EXPECT_TRUE(box("CB_B1")->isChecked());
  // The dialog is shown and events are processed so the fields get their real sizes. Then the room
  // inside each visible read-only name field is compared with the pixel width of its text.
  d.show();
  QApplication::processEvents();
  int shown = 0;
  for (QLineEdit* name : d.findChildren<QLineEdit*>()) {
    if (!name->isVisible() || !name->isReadOnly()) continue;
    ++shown;
    const int room = name->contentsRect().width() - name->textMargins().left() - name->textMargins().right();
    EXPECT_GE(room, name->fontMetrics().horizontalAdvance(name->text())) << name->text().toStdString();
  }
  EXPECT_GE(shown, 3);
}

// With the folder missing, nothing is exported. Exactly one message, in the dialog's German, names
// the directory.
TEST_F(GerberDialog, MissingFolderWritesNothing) {
  context_.folder = dir_.filePath("missing");
  GerberExportDialog d(Language::German, prompts_, GerberSettings::defaults());
  d.prepare(context_);
  d.setKindChecked(GerberKind::CopperTop, true);
  EXPECT_EQ(d.exportFiles(), 0);
  ASSERT_EQ(prompts_.asked.size(), 1);
  EXPECT_TRUE(prompts_.asked[0].startsWith("Das Verzeichnis: \""));
}

// One session: the dialog shows the stored offsets, the window writes them
// back on closing, the next start reads them.
GerberSettings throughSettingsFile(const GerberSettings& s, const QString& iniPath) {
  {
    // The first QSettings goes out of scope before the second opens the file, so its values are
    // written to disk first.
    QSettings ini(iniPath, QSettings::IniFormat);
    writeGerberSettings(ini, s);
  }
  QSettings ini(iniPath, QSettings::IniFormat);
  return readGerberSettings(ini);
}

// The four mask offsets are collected so a whole set can be compared at once.
std::array<std::int32_t, 4> offsets(const GerberSettings& s) {
  const GerberOptions& o = s.options;
  return {o.maskOffsetPads, o.maskOffsetSmdPads, o.maskOffsetOthers, o.smdMaskOffset};
}

// Types into a spin and leaves it, as the user does.
void typeInto(LengthSpin* spin, const QString& text) {
  // The inner line edit gets the text, the spin parses it, and editingFinished is emitted as when
  // focus leaves. The dialog reacts to that signal.
  spin->findChild<QLineEdit*>()->setText(text);
  spin->interpretText();
  emit spin->editingFinished();
}

// The offsets are 0.13 mm and -0.25 mm, shown in mil. Three rounds of dialog, write and read must
// give back the same units, so showing them in mil must not round them.
TEST_F(GerberDialog, UneditedOffsetsSurviveSessionsInMil) {
  context_.mil = true;
  GerberSettings s = GerberSettings::defaults();
  s.options.maskOffsetOthers = 1300;
  s.options.smdMaskOffset = -2500;
  const std::array<std::int32_t, 4> stored = offsets(s);
  for (int session = 0; session < 3; ++session) {
    GerberExportDialog d(Language::English, prompts_, s);
    d.prepare(context_);
    s = throughSettingsFile(d.settings(), dir_.filePath("TRACORA60.INI"));
    EXPECT_EQ(offsets(s), stored) << "session " << session;
  }
}

// Each typed value is rounded to 0.01 mm. For example 12 mil is 0.3048 mm, which becomes 3000
// units, and -3.9 mil is -0.099 mm, which becomes -1000. Likewise 0.1 mil is 0.00254 mm, which
// becomes 0, and 0.25 mm and -1.07 mm stay as they are.
TEST_F(GerberDialog, TypedOffsetsAreUsedAndStoredAsShown) {
  struct Case {
    bool mil;
    const char* typed;
    std::int32_t units;  // the nearest 0.01 mm step
  };
  for (const Case& c : {Case{true, "12", 3000}, Case{true, "-3.9", -1000}, Case{true, "0.1", 0},
                        Case{false, "0.25", 2500}, Case{false, "-1.07", -10700}}) {
    SCOPED_TRACE(c.typed);
    context_.mil = c.mil;
    GerberExportDialog d(Language::English, prompts_, GerberSettings::defaults());
    d.prepare(context_);
    auto* pads = d.findChild<LengthSpin*>("SE_LS_LA");
    ASSERT_NE(pads, nullptr);
    typeInto(pads, c.typed);
    EXPECT_EQ(d.settings().options.maskOffsetPads, c.units);
    // The shown value is kept so the reloaded dialog can be checked to show the same spin value,
    // not just the same units.
    const double shown = pads->value();
    const GerberSettings next = throughSettingsFile(d.settings(), dir_.filePath("TRACORA60.INI"));
    GerberExportDialog again(Language::English, prompts_, next);
    again.prepare(context_);
    EXPECT_EQ(again.settings().options.maskOffsetPads, c.units);
    EXPECT_EQ(again.findChild<LengthSpin*>("SE_LS_LA")->value(), shown);
  }
}

// The default pad offset is 3000 units. Each arrow step adds 100 units, that is 0.01 mm, even
// while the spin shows mil, up to 33000 after 300 steps.
TEST_F(GerberDialog, MilArrowsStepByHundredthsOfAMillimetre) {
  context_.mil = true;
  GerberExportDialog d(Language::English, prompts_, GerberSettings::defaults());
  d.prepare(context_);
  auto* pads = d.findChild<LengthSpin*>("SE_LS_LA");
  ASSERT_NE(pads, nullptr);
  for (int i = 1; i <= 300; ++i) {
    pads->stepBy(1);
    ASSERT_EQ(pads->units(), 3000 + 100 * i) << i;
  }
}

TEST(GerberDialogNames, BoardSuffixReplacesCharactersFilesCannotCarry) {
  EXPECT_EQ(GerberExportDialog::boardSuffixFor(" a<b>c:d\"e/f\\g~h?i*j|k "), "a_b_c_d_e_f_g_h_i_j_k");
}

// The counts are right-aligned in four places and the diameters shown with two decimals, with the
// total below a dashed line. In mil, 0.80 mm is 31.5 mil and shows as 31.
TEST(DrillList, CountsPerDiameterAndTotal) {
  DrillList d = {DrillTool{8000, std::vector<DrillHole>(3)}, DrillTool{10000, std::vector<DrillHole>(12)}};
  EXPECT_EQ(drillListText(d, false, Language::English),
            "   3 x  0.80 mm\n  12 x  1.00 mm\n----------------\n  15 drilings");
  EXPECT_EQ(drillListText(d, true, Language::German).split('\n')[0], "   3 x   31 mil");
}

}  // namespace
}  // namespace tracora

// The offscreen platform must be set before QApplication is built, so the dialogs work without a
// display.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

namespace tracora {
namespace {

// The side and the unit are read back as they were set, neither overriding the other. Default
// options give the top side.
TEST(DrillDataDialogOptions, SideAndUnitGroupsAreIndependent) {
  ExcellonOptions o;
  o.side = DrillSide::BottomGerber;
  o.format.unit = DrillUnit::Mm33;
  DrillDataDialog d(Language::English, o);
  EXPECT_EQ(d.options().side, DrillSide::BottomGerber);
  EXPECT_EQ(d.options().format.unit, DrillUnit::Mm33);
  EXPECT_EQ(DrillDataDialog(Language::English, ExcellonOptions{}).options().side, DrillSide::Top);
}

}  // namespace
}  // namespace tracora
