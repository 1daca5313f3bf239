// SPDX-License-Identifier: GPL-3.0-or-later
// File > Import > Netlist... in the window: the connections arrive as one
// undo step, the report is shown as a message, an unreadable netlist
// changes nothing (a damaged one is named by its line, an unknown format
// answered with the formats read, in the window's language), missing parts are placed from the library when the user
// agrees, and the properties panel names a pad's net.

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QtTest>

#include "../netlist/NetlistBoards.h"
#include "WindowFixture.h"
#include "app/window/EditActions.h"
#include "app/window/FileFolders.h"
#include "io/AtomicFileWrite.h"

using namespace tracora;

// Netlist import through the window's command. Each test writes a netlist file, queues its path
// for the file dialog, and reads the recorded messages.
class NetlistImportCommandTest : public QObject {
  Q_OBJECT

  WindowFixture f;

  // Each connection is listed on both of its pads, so the total over all objects is halved. Two
  // linked pairs count as 2.
  size_t connections(MainWindow& w) {
    size_t n = 0;
    for (const LayoutObject& o : w.project().active()->objects) n += o.connections.size();
    return n / 2;
  }
  // R1 and R2 are components 1 and 2, each with pads "1" and "2". Later tests select component 1's
  // pad "2" by these values.
  std::unique_ptr<MainWindow> windowWithTwoParts() {
    auto w = f.makeWindow();
    Board& b = *w->project().active();
    addComponent(b, 1, "R1", {{"1", 0}, {"2", 100000}});
    addComponent(b, 2, "R2", {{"1", 300000}, {"2", 400000}});
    return w;
  }
  // The path is appended to the queue of dialog answers, and the recorded messages are cleared
  // first. The result is true only when exactly `messages` messages were shown, one by default.
  bool import(MainWindow& w, const char* name, const QByteArray& text, size_t messages = 1) {
    const QString path = f.path(name);
    if (!writeFileAtomically(path, text, nullptr)) return false;
    f.prompts.paths.push_back(path);
    f.prompts.asked.clear();
    w.findChild<QAction*>(QStringLiteral("M_NetlistImport"))->trigger();
    return f.prompts.asked.size() == messages;
  }
  // Finds a component through its ID text. Component 0 is skipped, so 0 means no such component.
  std::uint16_t componentWithId(MainWindow& w, const char* id) {
    for (const LayoutObject& o : w.project().active()->objects)
      if (o.component && o.isIdText() && o.text == id) return o.component;
    return 0;
  }

 private slots:
  void importIsOneUndoStepWithAReport() {
    auto w = windowWithTwoParts();
    QVERIFY(w->findChild<QAction*>(QStringLiteral("M_NetlistImport"))->isEnabled());
    // Net A joins R1-2 with R2-1 and net B joins R1-1 with R2-2, which gives the two connections
    // checked below.
    QVERIFY(import(*w, "a.net", "[\nR1\n]\n[\nR2\n]\n(\nA\nR1-2\nR2-1\n)\n(\nB\nR1-1\nR2-2\n)\n"));
    QCOMPARE(f.prompts.asked[0].kind, MessageKind::Information);
    QVERIFY(f.prompts.asked[0].text.contains("All components and pads matched."));
    QCOMPARE(connections(*w), size_t(2));
    QVERIFY(w->project().modified);
    QVERIFY(w->editor().undo());
    QCOMPARE(connections(*w), size_t(0));
    QVERIFY(!w->editor().canUndo());
  }

  void differencesWarnAndBrokenFilesChangeNothing() {
    auto w = windowWithTwoParts();
    // C7 is missing, but its net still joins R1-1 and R1-2. That gives one connection, with a
    // warning instead of an error.
    QVERIFY(import(*w, "b.net", "[\nR1\n]\n[\nC7\n]\n(\nA\nR1-1\nR1-2\nC7-1\n)\n"));
    QCOMPARE(f.prompts.asked[0].kind, MessageKind::Warning);
    QVERIFY(f.prompts.asked[0].text.contains("Components missing on the board: C7"));
    QCOMPARE(connections(*w), size_t(1));
    // A part listed twice is refused, and the count stays at the 1 from the earlier import.
    QVERIFY(import(*w, "c.net", "[\nR1\n]\n[\nR1\n]\n"));
    QCOMPARE(f.prompts.asked[0].kind, MessageKind::Error);
    QVERIFY(f.prompts.asked[0].text.contains("listed twice"));
    QCOMPARE(connections(*w), size_t(1));
    // A ")" too many closes the nets early: the second net would be lost.
    QVERIFY(import(*w, "f.net",
                   "(export (components (comp (ref R1)) (comp (ref R2)))\n(nets\n"
                   "(net (name A) (node (ref R1) (pin 1)) (node (ref R2) (pin 1))))\n"
                   "(net (name B) (node (ref R1) (pin 2)) (node (ref R2) (pin 2)))))\n"));
    QCOMPARE(f.prompts.asked[0].kind, MessageKind::Error);
    QVERIFY(f.prompts.asked[0].text.contains("line 4: \"(net\" inside \"(export\""));
    QCOMPARE(connections(*w), size_t(1));
    // One undo empties the history. Only b.net made a change, and the two refused files added no
    // undo step.
    QVERIFY(w->editor().undo());
    QVERIFY(!w->editor().canUndo());
  }

  void anUnknownFormatNamesTheFormatsReadInTheWindowsLanguage() {
    // The window language decides the message language. The list of formats read stays as it is.
    auto w = f.makeWindow(Language::German);
    QVERIFY(import(*w, "g.net", "*PADS-PCB*\n*PART*\nR1 R0805\n"));
    QCOMPARE(f.prompts.asked[0].kind, MessageKind::Error);
    QVERIFY(f.prompts.asked[0].text.contains("Die Netzliste kann nicht gelesen werden"));
    QVERIFY(f.prompts.asked[0].text.contains("unbekanntes Format. Tracora liest Netzlisten von KiCad"));
    QVERIFY(f.prompts.asked[0].text.contains("PROTEL NETLIST 2.0"));
  }

  void missingPartsArePlacedFromTheLibraryWhenTheUserAgrees() {
    auto w = windowWithTwoParts();
    const QByteArray text = "(export (components (comp (ref R1)) (comp (ref R2)) (comp (ref C1) (footprint C0805)))"
                            " (nets (net (name A) (node (ref R1) (pin 2)) (node (ref C1) (pin 1)))))";
    // No declines placing C1. The question and the warning report make two messages, and C1 stays
    // off the board.
    f.prompts.answers = {Answer::No};
    QVERIFY(import(*w, "e.net", text, 2));
    QCOMPARE(f.prompts.asked[0].kind, MessageKind::Question);
    QVERIFY(f.prompts.asked[0].text.contains("Components of the netlist missing on the board: 1."));
    QVERIFY(f.prompts.asked[1].text.contains("Components missing on the board: C1"));
    QCOMPARE(componentWithId(*w, "C1"), std::uint16_t(0));
    f.prompts.answers = {Answer::Yes};
    // Yes places C1 from its footprint, so R1-2 and C1-1 form one connection. The report becomes
    // Information.
    QVERIFY(import(*w, "e.net", text, 2));
    QCOMPARE(f.prompts.asked[1].kind, MessageKind::Information);
    QVERIFY(f.prompts.asked[1].text.contains("Placed from the library: C1"));
    QVERIFY(componentWithId(*w, "C1") != 0);
    QCOMPARE(connections(*w), size_t(1));
    // One undo removes both the placed part and its connection.
    QVERIFY(w->editor().undo());
    QCOMPARE(componentWithId(*w, "C1"), std::uint16_t(0));
    QCOMPARE(connections(*w), size_t(0));
  }

  // The file dialog opens in the folder of the project, where its netlist
  // usually lies; an unnamed project starts in the layout folder.
  void dialogStartsInTheProjectsFolder() {
    auto w = windowWithTwoParts();
    const QString folder = f.path("board");
    QVERIFY(QDir().mkpath(folder));
    w->project().fileName = folder + "/blinker.trc6";
    QVERIFY(import(*w, "f.net", "[\nR1\n]\n[\nR2\n]\n"));
    QCOMPARE(f.prompts.lastRequest.startPath, folder);
    w->project().fileName.clear();
    // With no project file name, the start folder comes from the layout folder's settings, so it
    // must equal what startFolder() gives.
    w->settings().folders[size_t(FolderKind::Layout)].last = f.path("layouts");
    QVERIFY(import(*w, "g.net", "[\nR1\n]\n[\nR2\n]\n"));
    QCOMPARE(f.prompts.lastRequest.startPath, startFolder(w->settings(), FolderKind::Layout));
  }

  void thePropertiesPanelNamesThePadsNet() {
    auto w = windowWithTwoParts();
    // The window is shown so that the dock's panel exists and can be shown; the toolbar action
    // shows it when it is hidden.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto* dock = w->findChild<QDockWidget*>(QStringLiteral("P_Eigenschaften"));
    if (dock->isHidden()) actionNamed(w.get(), "TB_Eigenschaften")->trigger();
    QVERIFY(import(*w, "d.net", "[\nR1\n]\n[\nR2\n]\n(\n/VCC\nR1-2\nR2-1\n)\n"));
    // Only R1's pad "2" is selected, the pad that the net /VCC names. selectionChanged() lets the
    // panel update.
    for (LayoutObject& o : w->project().active()->objects) o.selected = o.component == 1 && o.name == "2";
    w->editor().selectionChanged();
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("L_PadNet"))->text(), QStringLiteral("/VCC"));
  }
};

QTEST_MAIN(NetlistImportCommandTest)
#include "NetlistImportCommandTest.moc"
