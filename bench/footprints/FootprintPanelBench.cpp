// SPDX-License-Identifier: GPL-3.0-or-later
// The macro library panel itself (offscreen) on a ".pretty" folder of 1 000
// footprints: opening the folder until the tree is painted (target: 0.2 s),
// and the preview of one footprint, which alone reads its file.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "app/components/MacroLibraryPanel.h"
#include "editor/Editor.h"
#include "app/window/QtPrompts.h"

namespace {

using namespace tracora;

// The same count sets how many files are written, which child the preview selects and what the
// open benchmark expects to see listed.
constexpr int kFootprints = 1000;

// The eight pads form two columns of four, at x = -2.475 and x = 2.475. Each column runs y =
// -1.905, -0.635, 0.635, 1.905, that is 1.27 apart. For example, pad 6 (p = 5) lands at (2.475,
// -0.635).
QByteArray footprintText(int i) {
  QByteArray pads;
  for (int p = 0; p < 8; ++p)
    pads += QStringLiteral("  (pad \"%1\" smd roundrect (at %2 %3) (size 1.5 0.6) (layers \"F.Cu\" \"F.Paste\" \"F.Mask\") "
                           "(roundrect_rratio 0.25))\n")
                .arg(p + 1)
                .arg(p < 4 ? -2.475 : 2.475)
                .arg(-1.905 + 1.27 * (p % 4))
                .toUtf8();
  // The footprint name pads i to four digits, so i = 7 gives "SOIC-8_0007", which matches the file
  // name written for it.
  return QStringLiteral("(footprint \"SOIC-8_%1\" (version 20211014) (generator pcbnew)\n  (layer \"F.Cu\")\n"
                        "  (descr \"SOIC, 8 pins\") (tags \"SOIC SO\")\n"
                        "  (fp_text reference \"REF**\" (at 0 -3.4) (layer \"F.SilkS\") (effects (font (size 1 1) (thickness 0.15))))\n"
                        "  (fp_text value \"SOIC-8\" (at 0 3.4) (layer \"F.Fab\") (effects (font (size 1 1) (thickness 0.15))))\n"
                        "  (fp_line (start 0 -2.56) (end 1.95 -2.56) (layer \"F.SilkS\") (width 0.12))\n")
             .arg(i, 4, 10, QLatin1Char('0'))
             .toUtf8() +
         pads + ")\n";
}

// Members are built in declaration order, so project has to come before editor, and editor and
// prompts before panel, because each later member takes a reference to an earlier one.
struct PanelOnFolder {
  QTemporaryDir dir;
  QString library;
  Project project;
  Editor editor{project};
  QtPrompts prompts;
  MacroLibraryPanel panel{editor, prompts, Language::English};
  PanelOnFolder() {
    library = dir.filePath(QStringLiteral("kicad"));
    QDir().mkpath(library + QStringLiteral("/Package_SO.pretty"));
    for (int i = 0; i < kFootprints; ++i) {
      QFile f(QStringLiteral("%1/Package_SO.pretty/SOIC-8_%2.kicad_mod").arg(library).arg(i, 4, 10, QLatin1Char('0')));
      if (f.open(QIODevice::WriteOnly)) f.write(footprintText(i));
    }
    // The panel is shown at a fixed size so that the repaints in open() and in the preview
    // benchmark actually paint.
    panel.setRoot(dir.filePath(QStringLiteral("macros")));
    panel.resize(300, 700);
    panel.show();
  }
  // Opens the library node and its ".pretty" folder; the folder's item.
  QTreeWidgetItem* open() {
    // The library node is taken to be the last top-level item, and its first child the ".pretty"
    // folder. Processing events and then repainting makes the painted tree part of the measured
    // time.
    panel.setLibraryFolders({library});
    QTreeWidget* tree = panel.tree();
    QTreeWidgetItem* top = tree->topLevelItem(tree->topLevelItemCount() - 1);
    tree->expandItem(top);
    QTreeWidgetItem* pretty = top->child(0);
    tree->expandItem(pretty);
    QApplication::processEvents();
    panel.repaint();
    return pretty;
  }
};

// Each iteration sets the library folders again and reopens them. The check against kFootprints
// runs after the loop, so a short listing is reported as an error only once timing is done.
void BM_OpenPrettyFolderOf1000InPanel(benchmark::State& state) {
  PanelOnFolder s;
  int shown = 0;
  for (auto _ : state) shown = s.open()->childCount();
  state.counters["footprints"] = shown;
  if (shown != kFootprints) state.SkipWithError("the folder did not list every footprint");
}
BENCHMARK(BM_OpenPrettyFolderOf1000InPanel)->Unit(benchmark::kMillisecond);

void BM_PreviewOneFootprintOfTheFolder(benchmark::State& state) {
  PanelOnFolder s;
  QTreeWidgetItem* pretty = s.open();
  int i = 0;
  for (auto _ : state) {
    // Stepping i modulo kFootprints selects a different footprint on each iteration, so every
    // preview has to read a new file.
    s.panel.tree()->setCurrentItem(pretty->child(i++ % kFootprints));
    s.panel.repaint();
  }
}
BENCHMARK(BM_PreviewOneFootprintOfTheFolder)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A platform already set in the environment is kept. QApplication, not QGuiApplication, is
  // needed here because the panel is made of widgets.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
