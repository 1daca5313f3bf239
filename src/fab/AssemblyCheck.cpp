// SPDX-License-Identifier: GPL-3.0-or-later
#include "fab/AssemblyCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "cam/ComponentExport.h"
#include "fab/ExpectedPlane.h"
#include "fab/FabricationPackage.h"
#include "model/Ansi.h"
#include "model/ComponentSide.h"

namespace tracora {
namespace {

// Positions in the placement file are compared per coordinate against this bound, in millimetres.
constexpr double kPlaceToleranceMm = 0.00015;   // four decimals written, and 1 µm
constexpr double kTurnTolerance = 0.0015;       // degrees, three decimals written
// Compared per side against the board size in the job file, in millimetres.
constexpr double kSizeToleranceMm = 0.0015;

// One component as its own objects describe it.
struct Part {
  // Left empty when the component has no text carrying the matching form bit.
  QString id, value, package;
  // smd holds when the SMD pads on C1 or C2 are at least as many as the through-hole pads there,
  // so a component with no such pads counts as SMD.
  bool pickPlace = false, top = true, smd = true;
  double rotation = 0;  // degrees, as stored
  double x = 0, y = 0;  // the placement centre, board units
};

// withPlace: also the placement centre, which the part list does without.
std::vector<Part> partsOf(const Board& board, bool withPlace) {
  // The members of each component, by number, in the board's order: counted
  // into place, one pass for the counts and one for the members.
  std::vector<std::uint32_t> firstOf(std::size_t(std::numeric_limits<std::uint16_t>::max()) + 2, 0);
  // Counting sort by component number: slot n + 1 first counts the members of component n, and the
  // prefix sum below turns slot n into the start of n's block. With components 3 (two elements)
  // and 5 (one), 3 fills 0..1 and 5 fills 2.
  for (const LayoutObject& o : board.objects)
    if (o.component != 0) ++firstOf[std::size_t(o.component) + 1];
  for (std::size_t n = 1; n < firstOf.size(); ++n) firstOf[n] += firstOf[n - 1];
  // One entry per element that belongs to a component; components come out in ascending number,
  // each with its members in board order.
  std::vector<std::pair<int, const LayoutObject*>> owned(firstOf.back());
  for (const LayoutObject& o : board.objects)
    if (o.component != 0) owned[firstOf[o.component]++] = {o.component, &o};
  std::vector<Part> parts;
  std::vector<const LayoutObject*> m;
  // Each pass takes one run of equal component numbers; end becomes the start of the next run.
  for (size_t first = 0, end = 0; first < owned.size(); first = end) {
    m.clear();
    for (end = first; end < owned.size() && owned[end].first == owned[first].first; ++end)
      m.push_back(owned[end].second);
    Part p;
    int smdPads = 0, thtPads = 0;
    for (const LayoutObject* o : m) {
      // A text with form bit 1 supplies the ID and the pick-and-place data; if several do, the
      // last one in board order wins.
      if (o->type == Kind::Text && (o->form & 1)) {
        p.id = fromAnsi(o->text);
        const ComponentData& d = o->componentData();
        p.package = fromAnsi(d.package);
        p.pickPlace = d.usePickPlace != 0;
        p.rotation = d.pnpRotation;
      }
      if (o->type == Kind::Text && (o->form & 2)) p.value = fromAnsi(o->text);
      if (o->layer == Layer::C1 || o->layer == Layer::C2) {
        smdPads += o->type == Kind::Smd;
        thtPads += o->type == Kind::Pad;
      }
    }
    p.smd = smdPads >= thtPads;
    p.top = isTopSide(m);
    // Only filled when asked for; otherwise x and y stay 0.
    if (withPlace) placementCentreOf(m, &p.x, &p.y);
    parts.push_back(std::move(p));
  }
  return parts;
}

// Cells of a comma-separated line; quotes hold commas, doubled quotes are one.
QStringList csvCells(const QString& line) {
  // Without quotes a plain split is enough; it keeps empty cells, so "a,,b" gives three cells.
  if (!line.contains('"')) return line.split(',');
  QStringList cells;
  QString cell;
  bool quoted = false;
  for (qsizetype k = 0; k < line.size(); ++k) {
    const QChar c = line[k];
    if (quoted) {
      // Inside quotes a doubled quote adds one quote and skips its partner.
      if (c == '"' && k + 1 < line.size() && line[k + 1] == '"') {
        cell += '"';
        ++k;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      cells << cell;
      cell.clear();
    } else {
      cell += c;
    }
  }
  // The last cell is added even when empty, so a trailing comma yields an empty final cell.
  cells << cell;
  return cells;
}

std::vector<QStringList> csvRows(const QByteArray& bytes) {
  std::vector<QStringList> rows;
  // Lines end only at CRLF, and empty lines are dropped, so a file with bare LF line ends becomes
  // one row, and the row numbers in messages count non-empty lines.
  for (const QString& line : QString::fromUtf8(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    rows.push_back(csvCells(line));
  return rows;
}

// The check passes only with no problems; at most kNamedDifferences of them are spelt out, each
// prefixed by the file name, and the rest are summed up in one line.
FileCheck verdict(const QString& name, const QStringList& problems) {
  FileCheck c{name, problems.isEmpty(), {}};
  QStringList lines;
  for (const QString& p : problems.mid(0, kNamedDifferences)) lines << name + ": " + p;
  if (problems.size() > kNamedDifferences)
    lines << QStringLiteral("%1: and %2 more differences").arg(name).arg(problems.size() - kNamedDifferences);
  c.problem = lines.join('\n');
  return c;
}

// A number of the file as QString::toDouble reads it (spaces around, a
// leading '+'), but finite only: "nan" lies nowhere.
double numberCell(const QString& cell, bool* ok) {
  const QByteArray bytes = cell.trimmed().toLatin1();
  const char* first = bytes.constData();
  const char* const last = first + bytes.size();
  // std::from_chars rejects a leading '+', so it is skipped here, unless the cell is only "+" or
  // continues with '-', which then fails.
  if (first != last && *first == '+' && first + 1 != last && first[1] != '-') ++first;
  double v = 0;
  const std::from_chars_result r = std::from_chars(first, last, v);
  *ok = first != last && r.ec == std::errc() && r.ptr == last && std::isfinite(v);
  return *ok ? v : 0;
}

// The smaller way round, 0 to 180: 359.9 against 0.1 gives 359.8, so the result is 0.2.
double turnDifference(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

}  // namespace

// Any other header gives a single problem and stops the check; later rows are then not looked at.
FileCheck checkPartList(const Board& board, const QString& name, const QByteArray& bytes) {
  QStringList problems;
  const std::vector<QStringList> rows = csvRows(bytes);
  if (rows.empty() || rows[0] != QStringList{"Comment", "Designator", "Footprint", "Quantity"})
    return verdict(name, {QStringLiteral("the header is not Comment,Designator,Footprint,Quantity")});
  std::unordered_map<QString, const Part*> byId;
  const std::vector<Part> parts = partsOf(board, false);
  // Pointers into parts stay valid because the vector is not changed afterwards; a repeated ID
  // keeps the last part.
  for (const Part& p : parts) byId[p.id] = &p;
  QSet<QString> seen;
  for (size_t r = 1; r < rows.size(); ++r) {
    const QStringList& row = rows[r];
    if (row.size() != 4) {
      problems << QStringLiteral("line %1 has %2 cells, not 4").arg(r + 1).arg(row.size());
      continue;
    }
    // The designator cell lists IDs separated by commas, so "R1,R2,R3" needs the quantity text
    // "3".
    const QStringList ids = row[1].split(',');
    if (row[3] != QString::number(ids.size()))
      problems << QStringLiteral("line %1: quantity %2 for %3 parts").arg(r + 1).arg(row[3]).arg(ids.size());
    for (const QString& id : ids) {
      auto it = byId.find(id);
      if (it == byId.end()) {
        problems << QStringLiteral("%1 is not a component of the board").arg(id);
        continue;
      }
      // A repeated ID is reported but still compared for value and footprint.
      if (seen.contains(id)) problems << QStringLiteral("%1 is listed twice").arg(id);
      seen.insert(id);
      if (row[0] != it->second->value)
        problems << QStringLiteral("%1 has the value \"%2\", not \"%3\"").arg(id, it->second->value, row[0]);
      if (row[2] != it->second->package)
        problems << QStringLiteral("%1 has the footprint \"%2\", not \"%3\"").arg(id, it->second->package, row[2]);
    }
  }
  // Components absent from the file are named in ascending component number.
  for (const Part& p : parts)
    if (!seen.contains(p.id)) problems << QStringLiteral("component %1 is missing").arg(p.id);
  return verdict(name, problems);
}

// Only parts with pick-and-place data are expected: SMD ones always, through-hole ones only when
// throughHole is set.
FileCheck checkPlacements(const Board& board, const QString& name, const QByteArray& bytes, bool throughHole) {
  QStringList problems;
  const std::vector<QStringList> rows = csvRows(bytes);
  if (rows.empty() || rows[0] != QStringList{"Designator", "Val", "Package", "Mid X", "Mid Y", "Rotation", "Layer"})
    return verdict(name, {QStringLiteral("the header is not Designator,Val,Package,Mid X,Mid Y,Rotation,Layer")});
  const std::vector<Part> parts = partsOf(board, true);
  std::unordered_map<QString, const Part*> placed;
  for (const Part& p : parts)
    if (p.pickPlace && (p.smd || throughHole)) placed[p.id] = &p;
  QSet<QString> seen;
  const double height = board.header.height;
  for (size_t r = 1; r < rows.size(); ++r) {
    const QStringList& row = rows[r];
    if (row.size() != 7) {
      problems << QStringLiteral("line %1 has %2 cells, not 7").arg(r + 1).arg(row.size());
      continue;
    }
    const QString& id = row[0];
    auto it = placed.find(id);
    if (it == placed.end()) {
      problems << QStringLiteral("%1 is listed but is no placed part of the board").arg(id);
      continue;
    }
    if (seen.contains(id)) problems << QStringLiteral("%1 is listed twice").arg(id);
    seen.insert(id);
    const Part& p = *it->second;
    // Board units are divided by 10000 for millimetres, and y is shifted by the board height; with
    // y = -250000 and height 300000 the expected Y is 5 mm.
    const double xMm = p.x / 10000.0, yMm = (p.y + height) / 10000.0;
    bool okX = false, okY = false, okTurn = false;
    const double fx = numberCell(row[3], &okX), fy = numberCell(row[4], &okY), turn = numberCell(row[5], &okTurn);
    // A missing or deviating X or Y gives one problem naming both coordinates.
    if (!okX || !okY || std::fabs(fx - xMm) > kPlaceToleranceMm || std::fabs(fy - yMm) > kPlaceToleranceMm)
      problems << QStringLiteral("%1 lies at (%2, %3), not (%4, %5)")
                      .arg(id, QString::number(xMm, 'f', 4), QString::number(yMm, 'f', 4), row[3], row[4]);
    // A bottom part is turned as seen from below.
    const double expectedTurn = std::fmod(std::fmod(p.top ? p.rotation : -p.rotation, 360.0) + 360.0, 360.0);
    // The expected turn is brought into 0..360: a bottom part stored at 90 degrees is expected at
    // 270.
    if (!okTurn || turnDifference(turn, expectedTurn) > kTurnTolerance + 0.05)
      problems << QStringLiteral("%1 is turned by %2°, not %3").arg(id, QString::number(expectedTurn), row[5]);
    const QString side = p.top ? QStringLiteral("Top") : QStringLiteral("Bottom");
    // The side cell must read exactly Top or Bottom.
    if (row[6] != side) problems << QStringLiteral("%1 lies on the %2 side, not %3").arg(id, side, row[6]);
    if (row[1] != p.value) problems << QStringLiteral("%1 has the value \"%2\", not \"%3\"").arg(id, p.value, row[1]);
    if (row[2] != p.package)
      problems << QStringLiteral("%1 has the package \"%2\", not \"%3\"").arg(id, p.package, row[2]);
  }
  QStringList missing;
  for (const auto& [id, p] : placed)
    if (!seen.contains(id)) missing << id;
  // The unordered map yields IDs in no fixed order, so they are sorted first.
  missing.sort();  // named in the order of their IDs
  for (const QString& id : missing) problems << QStringLiteral("component %1 is missing").arg(id);
  return verdict(name, problems);
}

FileCheck checkJobFile(const Board& board, const FabricationPackage& package, const QString& name,
                       const QByteArray& bytes) {
  QStringList problems;
  QJsonParseError error;
  const QJsonObject root = QJsonDocument::fromJson(bytes, &error).object();
  // A file that parses but is no JSON object gives an empty root, and the checks below then report
  // every value as different.
  if (error.error != QJsonParseError::NoError) return verdict(name, {"cannot be read: " + error.errorString()});
  // The size of what is drawn on the outline layer, or of the board.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  // The box of all expected outline points; if there are none, minX stays above maxX and the
  // board's own width and height from the origin are used.
  for (const std::vector<PointD>& line : expectedOutlineLines(board))
    for (PointD p : line) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
  if (minX > maxX) minX = 0, minY = 0, maxX = board.header.width, maxY = board.header.height;
  const QJsonObject general = root["GeneralSpecs"].toObject();
  const double w = (maxX - minX) / 10000.0, h = (maxY - minY) / 10000.0;
  // A missing size reads as -1, which never lies within the tolerance of a real size.
  const double fileW = general["Size"].toObject()["X"].toDouble(-1), fileH = general["Size"].toObject()["Y"].toDouble(-1);
  if (std::fabs(fileW - w) > kSizeToleranceMm || std::fabs(fileH - h) > kSizeToleranceMm)
    problems << QStringLiteral("the board is %1 x %2 mm, not %3 x %4")
                    .arg(QString::number(w, 'f', 3), QString::number(h, 'f', 3), QString::number(fileW),
                         QString::number(fileH));
  const int layers = board.header.innerLayers ? 4 : 2;
  if (general["LayerNumber"].toInt() != layers)
    problems << QStringLiteral("the board has %1 copper layers, not %2").arg(layers).arg(general["LayerNumber"].toInt());
  QMap<QString, QString> functions;
  for (const QJsonValue& v : root["FilesAttributes"].toArray()) {
    const QJsonObject f = v.toObject();
    const QString path = f["Path"].toString();
    if (functions.contains(path)) problems << QStringLiteral("%1 is listed twice").arg(path);
    // A duplicated path keeps the last function listed.
    functions[path] = f["FileFunction"].toString();
  }
  // Only Gerber and drill files need a function; each is removed after its check, so what stays in
  // the map is listed in the job file but absent from the package.
  for (const FabFile& f : package.files) {
    if (f.kind != FabFileKind::Gerber && f.kind != FabFileKind::Drill) continue;
    if (!functions.contains(f.name))
      problems << QStringLiteral("%1 has no function").arg(f.name);
    else if (functions.value(f.name) != f.function)
      problems << QStringLiteral("%1 is %2, not %3").arg(f.name, f.function, functions.value(f.name));
    functions.remove(f.name);
  }
  // QMap keeps its keys sorted, so these are named in path order.
  for (auto it = functions.begin(); it != functions.end(); ++it)
    problems << QStringLiteral("%1 is not in the package").arg(it.key());
  return verdict(name, problems);
}

FileCheck checkReadme(const Board& board, const FabricationPackage& package, const QString& name,
                      const QByteArray& bytes) {
  QStringList problems;
  const QString text = QString::fromUtf8(bytes);
  double minX = 1e300, minY = 1e300;
  for (const std::vector<PointD>& line : expectedOutlineLines(board))
    for (PointD p : line) minX = std::min(minX, p.x), minY = std::min(minY, p.y);
  // Without outline points minX stays at 1e300 and the corner wording is expected; otherwise
  // millimetres with three decimals, y shifted by the board height as in the placement check.
  const QString origin =
      minX < 1e300 ? QStringLiteral("the outline runs from (%1, %2)")
                         .arg(QString::number(minX / 10000.0, 'f', 3),
                              QString::number((minY + board.header.height) / 10000.0, 'f', 3))
                   : QStringLiteral("the bottom-left corner of the board");
  if (!text.contains(origin)) problems << QStringLiteral("does not say \"%1\"").arg(origin);
  const QString placed = package.throughHolePlacements ? QStringLiteral("SMD and through-hole parts with")
                                                       : QStringLiteral("SMD parts with");
  if (!text.contains(placed)) problems << QStringLiteral("does not say which parts are placed (\"%1\")").arg(placed);
  for (const FabFile& f : package.files)
    if (!text.contains(f.name + "\r\n")) problems << QStringLiteral("does not name %1").arg(f.name);
  return verdict(name, problems);
}

}  // namespace tracora
