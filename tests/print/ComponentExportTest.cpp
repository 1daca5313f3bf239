// SPDX-License-Identifier: GPL-3.0-or-later
// Component list and placement files: exact expected files, the number
// format, the order, and the command line's files read by Python's csv.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "PrintFixture.h"
#include "cam/ComponentExport.h"
#include "io/ProjectFile.h"

namespace tracora {
namespace {

// Builds a text object tied to a component. component() uses form 2 for the value label and form 1
// for the ID label.
LayoutObject label(int component, int form, const std::string& text, std::uint8_t layer = Layer::S1) {
  LayoutObject t = LayoutObject::makeText({0, 0}, text, false, false, layer, 1, 1, 13000, 0);
  t.form = std::uint8_t(form);
  t.component = std::uint16_t(component);
  t.option = 1;
  // A stored text needs its strokes; one short stroke stands for them.
  LayoutObject stroke = LayoutObject::makeTrack(1000, layer);
  stroke.addPoint({0, 0});
  stroke.addPoint({5000, 0});
  t.strokes.push_back(stroke);
  return t;
}

// Adds a component of the given pads (board units) with its two labels.
LayoutObject& component(Board& b, int n, const std::string& id, const std::string& value,
                        std::vector<LayoutObject> body) {
  for (LayoutObject& o : body) {
    o.component = std::uint16_t(n);
    b.objects.append(std::move(o));
  }
  b.objects.append(label(n, 2, value));
  // The ID label is appended last and returned, so that placement() can attach the placement data
  // to it.
  return b.objects.append(label(n, 1, id));
}

void placement(LayoutObject& idText, double rotation, const std::string& package, const std::string& comment = {}) {
  ComponentData& d = idText.componentData();
  // usePickPlace marks the component for the placement output. U1 never gets it, which is why its
  // rows show "---".
  d.usePickPlace = 1;
  d.pnpRotation = rotation;
  d.package = package;
  d.comment = comment;
}

// 100 x 100 mm: a through-hole resistor, an SMD capacitor and an SMD chip
// without placement data.
Board componentBoard() {
  // The board is 1000000 units across for 100 mm, so one mm is 10000 board units, the same factor
  // the command-line test divides by.
  Board b = test::printBoard(1000000, 1000000);
  auto th = [](double x, double y) { return LayoutObject::makePad({float(x), float(y)}, Layer::C2, 1, 4000, 9000); };
  auto smd = [](double x, double y) { return LayoutObject::makeSmd({float(x), float(y)}, 10000, Layer::C1, 14000); };
  // The pads are at x 10 and 20 mm, with a centre of 15 mm. y is -80 mm, which is 20 mm above the
  // -100 mm bottom edge, giving the expected "15.00 20.00" row.
  placement(component(b, 1, "R1", "10k", {th(100000, -800000), th(200000, -800000)}), 90, "0207");
  placement(component(b, 2, "C5", "100n", {smd(500000, -500000), smd(520000, -500000)}), 12.5, "0805",
            "1%, \"X7R\"");
  component(b, 3, "U1", "NE555", {smd(700000, -300000), smd(700000, -320000)});
  return b;
}

TEST(ComponentExport, FileWithTheDefaultsAndThroughHoleParts) {
  const Board b = componentBoard();
  ComponentExportSettings s;
  s.throughHole = true;
  // The origin (0, -1000000) is the board's bottom-left corner. The file name and time appear only
  // in the first header line.
  const QByteArray file = componentFile(exportedComponents(b), s, 0, -1000000, QStringLiteral("demo.trc6"),
                                        QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9)), Language::English);
  // C5: pads at 50 and 52 mm, 1 mm wide: centre 51 mm; 50 mm above the bottom edge.
  const QByteArray expected =
      "* Partlist from file: \"demo.trc6\" / 2026-03-01T14:05:09\r\n"
      "*\r\n"
      "* All coordinates in mm\r\n"
      "*\r\n"
      "* No\tName\tValue\tLayer\tPos-X\tPos-Y\tRot\r\n"
      "*\r\n"
      "1\tC5\t100n\tTop\t51.00\t50.00\t12.5\r\n"
      "2\tR1\t10k\tTop\t15.00\t20.00\t90\r\n"
      "3\tU1\tNE555\tTop\t---\t---\t---\r\n";
  // Rows are sorted by ID, the running number follows that order, and every line ends in CR LF.
  EXPECT_EQ(file.toStdString(), expected.toStdString());
}

TEST(ComponentExport, FilterColumnsOrderAndQuoting) {
  const std::vector<ExportedComponent> entries = exportedComponents(componentBoard());
  ComponentExportSettings s;
  // Defaults: through-hole parts are left out; the running number counts exported rows only.
  EXPECT_EQ(componentRows(entries, s, 0, -1000000),
            (QStringList{QStringLiteral("1\tC5\t100n\tTop\t51.00\t50.00\t12.5"),
                         QStringLiteral("2\tU1\tNE555\tTop\t---\t---\t---")}));
  // With a comma separator, the comment of C5 is quoted and its inner quotes are doubled. R1's
  // empty comment stays an empty field. rotationPrefix writes "R" before the angle, and
  // onlyPickPlace drops U1.
  s.columns = {ComponentColumn::Comment, ComponentColumn::Id, ComponentColumn::Rotation};
  s.separator = QChar(',');
  s.rotationPrefix = true;
  s.onlyPickPlace = true;
  s.throughHole = true;
  EXPECT_EQ(componentRows(entries, s, 0, -1000000),
            (QStringList{QStringLiteral("\"1%, \"\"X7R\"\"\",C5,R12.5"), QStringLiteral(",R1,R90")}));
  s.separator = QChar('\t');
  // With a tab separator the same comment is written unquoted, so here the quoting depends on the
  // separator.
  EXPECT_EQ(componentRows(entries, s, 0, -1000000).first(), QStringLiteral("1%, \"X7R\"\tC5\tR12.5"));
  s.topSide = false;
  // All components are on the top side, so turning topSide off leaves no rows.
  EXPECT_TRUE(componentRows(entries, s, 0, -1000000).isEmpty());
}

TEST(ComponentExport, CoordinateFormat) {
  struct Case {
    double mm;
    bool mil;
    int decimals;
    bool zeros;
    const char* text;
  } cases[] = {{12.5, false, 2, false, "12.50"}, {12.5, false, 2, true, "12.5"}, {3, false, 2, true, "3"},
               {-0.25, false, 2, false, "-0.25"}, {10, true, 1, false, "393.7"}, {20, true, 1, false, "787.4"},
               {100, false, 0, true, "100"},     {1.23456, false, 4, false, "1.2346"}};
  // Values are given in board units (mm × 10000). mil converts 10 mm to 393.7. zeros drops
  // trailing zeros, turning "12.50" into "12.5" and "3.00" into "3". Four decimals round 1.23456
  // to 1.2346.
  for (const Case& c : cases)
    EXPECT_EQ(formatCoordinate(c.mm * 10000, c.mil, c.decimals, c.zeros), QString::fromLatin1(c.text)) << c.mm;
}

TEST(ComponentExport, OrderByPrefixThenNumber) {
  Board b = test::printBoard();
  int n = 0;
  for (const char* id : {"R10", "r3", "C5", "R2", "R1", "R2"})
    component(b, ++n, id, "x", {LayoutObject::makeSmd({0, 0}, 1000, Layer::C1, 1000)});
  QStringList order;
  // Each entry is written as its ID followed by its component number, so the two "R2" entries can
  // be told apart as R24 and R26.
  for (const ExportedComponent& e : exportedComponents(b)) order << e.id + QString::number(e.number);
  // The prefix is sorted ignoring case and the number numerically: C5, R1, R2, R2, r3, then R10
  // after r3 rather than after R1. Equal IDs keep the order of their component numbers.
  EXPECT_EQ(order, (QStringList{"C53", "R15", "R24", "R26", "r32", "R101"}));
}

// The script keeps only the rows that do not start with '*' and prints them as JSON. newline=''
// leaves line endings to the csv reader.
constexpr const char* kCsvScript = R"(
import sys, csv, json
rows = []
with open(sys.argv[1], newline='') as f:
    for row in csv.reader(f):
        if row and not row[0].startswith('*'):
            rows.append(row)
print(json.dumps(rows))
)";

QJsonArray csvRows(const QString& path) {
  const auto r = test::python(QString::fromLatin1(kCsvScript), {path});
  EXPECT_EQ(r.exitCode, 0) << r.err.constData();
  return QJsonDocument::fromJson(r.out).array();
}

TEST(ComponentExport, CommandLineFilesReadByPythonCsv) {
  QTemporaryDir dir;
  Project project;
  project.boards.push_back(std::make_unique<Board>(componentBoard()));
  project.activeBoard = 0;
  const QString trc = dir.filePath(QStringLiteral("demo.trc6"));
  QString error;
  ASSERT_TRUE(saveProjectFile(project, trc, false, Language::English, &error)) << error.toStdString();
  const QString bom = dir.filePath(QStringLiteral("bom.csv")), pnp = dir.filePath(QStringLiteral("pnp.csv"));
  // An empty data folder: no stored settings, the output origin is the board's.
  const auto r = test::runTool(QStringLiteral(TRACORA_EXECUTABLE),
                               {trc, QStringLiteral("--bom=") + bom, QStringLiteral("--pnp=") + pnp});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  // The list file gives number, ID, value, package and comment. A package without placement data
  // is "---", and the quoted comment with its comma is read back whole.
  EXPECT_EQ(csvRows(bom), QJsonDocument::fromJson(R"([["1","C5","100n","0805","1%, \"X7R\""],
                                                      ["2","R1","10k","0207",""],
                                                      ["3","U1","NE555","---",""]])")
                              .array());
  // Placement: the reference points, relative to the board's origin (its
  // bottom-left corner here), in mm.
  const QJsonArray rows = csvRows(pnp);
  // Only C5 and R1 have placement data, so the placement file has two rows.
  ASSERT_EQ(rows.size(), 2);
  const Board b = componentBoard();
  for (const auto& row : rows) {
    const QJsonArray cells = row.toArray();
    ASSERT_EQ(cells.size(), 7);
    // Cell 0 holds the ID, which selects component number 2 for C5 and 1 for every other row.
    const int n = cells[0].toString() == QLatin1String("C5") ? 2 : 1;
    double x = 0, y = 0;
    ASSERT_TRUE(componentPlacementCentre(b.objects, n, &x, &y));
    // Positions are compared with componentPlacementCentre minus the header origin, within 0.005
    // mm, which is the tolerance of two decimals.
    EXPECT_NEAR(cells[4].toString().toDouble(), (x - b.header.originX) / 10000, 0.005);
    EXPECT_NEAR(cells[5].toString().toDouble(), (y - b.header.originY) / 10000, 0.005);
    EXPECT_EQ(cells[3].toString(), QStringLiteral("Top"));
  }
}

// From the cases: code 0 means success, code 1 means a failed write into a missing folder, and
// code 2 means an unreadable or missing layout or an out-of-range dpi. Every failure must write
// something to the error output.
TEST(CommandLineOutputs, ExitCodes) {
  QTemporaryDir dir;
  Project project;
  project.boards.push_back(std::make_unique<Board>(test::sampleBoard()));
  project.activeBoard = 0;
  const QString trc = dir.filePath(QStringLiteral("a.trc6"));
  QString error;
  ASSERT_TRUE(saveProjectFile(project, trc, false, Language::English, &error));
  QFile junk(dir.filePath(QStringLiteral("junk.trc6")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a layout");
  junk.close();
  struct Case {
    QStringList args;
    int code;
  } cases[] = {
      {{trc, "--png=" + dir.filePath("a.png"), "--dpi=150", "--print-pdf=" + dir.filePath("a.pdf")}, 0},
      {{trc, "--png=" + dir.filePath("missing/a.png")}, 1},
      {{junk.fileName(), "--png=" + dir.filePath("b.png")}, 2},
      {{dir.filePath("none.trc6"), "--bom=" + dir.filePath("b.csv")}, 2},
      {{trc, "--dpi=5000", "--png=" + dir.filePath("c.png")}, 2},
  };
  for (const Case& c : cases) {
    const auto r = test::runTool(QStringLiteral(TRACORA_EXECUTABLE), c.args);
    EXPECT_EQ(r.exitCode, c.code) << c.args.join(' ').toStdString() << ": " << r.err.constData();
    if (c.code != 0) {
      EXPECT_FALSE(r.err.isEmpty());
    }
  }
  EXPECT_TRUE(QFileInfo(dir.filePath("a.pdf")).size() > 0);
  // The junk layout fails before any output is written, so "b.png" must not exist.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("b.png")));
  // pdftoppm reads the page: A4 at 20 dpi is 166 x 234 pixels (rounded up).
  const auto p = test::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"),
                                                          QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                          dir.filePath("a.pdf"), dir.filePath("page")});
  ASSERT_EQ(p.exitCode, 0) << p.err.constData();
  EXPECT_EQ(QImage(dir.filePath("page.png")).size(), QSize(166, 234));
}

}  // namespace
}  // namespace tracora
