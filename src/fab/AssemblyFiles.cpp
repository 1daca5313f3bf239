// SPDX-License-Identifier: GPL-3.0-or-later
#include "fab/AssemblyFiles.h"

#include <QStringList>
#include <cmath>
#include <map>

#include "model/Ansi.h"
#include "model/Rounding.h"

namespace tracora {
namespace {

// The component list's marker for a field it has no data for. package() and placementOf() treat it
// as "nothing given".
const QString kNoData = QStringLiteral("---");

// A field that holds a comma, a quote, CR or LF is wrapped in quotes, with each inner quote
// doubled: a"b becomes "a""b". Any other field is written as it stands.
QString csvField(const QString& s) {
  if (!s.contains(',') && !s.contains('"') && !s.contains('\n') && !s.contains('\r')) return s;
  return '"' + QString(s).replace('"', QStringLiteral("\"\"")) + '"';
}

// Each line ends in CRLF and is encoded as UTF-8.
QByteArray csvLine(const QStringList& fields) {
  QStringList quoted;
  for (const QString& f : fields) quoted << csvField(f);
  return (quoted.join(',') + "\r\n").toUtf8();
}

QString package(const ExportedComponent& c) { return c.package == kNoData ? QString() : c.package; }

// Rounds half to even at the given number of decimals, then formats. A result that rounds to zero,
// including -0.0, is written as plain zero.
QString number(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double r = roundHalfEven(v * scale) / scale;
  return QString::number(r == 0 ? 0.0 : r, 'f', decimals);  // never "-0.000"
}

}  // namespace

// fmod keeps the sign of its input, so negative angles are lifted by 360: -90 gives 270. Rounding
// to thousandths can turn 359.9996 into 360.000, which is folded back to 0, as is -0.
double normalisedDegrees(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360.0;
  r = roundHalfEven(r * 1000) / 1000;
  return r >= 360.0 || r == 0 ? 0.0 : r;
}

// Board y runs from 0 at the top edge down to negative values. Adding boardHeight measures from
// the bottom edge, and dividing by 10000 units per mm gives mm: y = -50000 with boardHeight 200000
// gives 15 mm.
Placement placementOf(const ExportedComponent& c, std::int32_t boardHeight) {
  Placement p;
  p.id = c.id;
  p.value = c.value;
  p.package = package(c);
  p.top = c.top;
  p.xMm = c.x / 10000.0;
  p.yMm = (c.y + boardHeight) / 10000.0;
  const double turn = c.rotation == kNoData ? 0.0 : c.rotation.toDouble();
  // Seen from below, the sense of rotation is reversed.
  p.rotation = normalisedDegrees(c.top ? turn : -turn);
  return p;
}

// Packages are keyed by component number, taken from each component's ID text object. A later ID
// text of the same number overwrites an earlier one. For a number with no ID text, operator[]
// yields an empty package.
void fillPackages(const Board& board, std::vector<ExportedComponent>& components) {
  std::map<int, QString> packages;
  for (const LayoutObject& o : board.objects)
    if (o.component != 0 && o.isIdText()) packages[o.component] = fromAnsi(o.componentData().package);
  for (ExportedComponent& c : components)
    if (c.package == kNoData) c.package = packages[c.number];
}

// Parts with the same value and package become one line, with lines in the order of each pair's
// first part. The joined designators contain commas, so csvField quotes that field.
QByteArray bomCsv(const std::vector<ExportedComponent>& components) {
  struct Group {
    QString value, package;
    QStringList ids;
  };
  std::vector<Group> groups;  // in the order of their first component
  std::map<std::pair<QString, QString>, size_t> index;
  for (const ExportedComponent& c : components) {
    const auto key = std::pair{c.value, package(c)};
    auto [it, fresh] = index.try_emplace(key, groups.size());
    if (fresh) groups.push_back({c.value, package(c), {}});
    groups[it->second].ids << c.id;
  }
  QByteArray out = csvLine({"Comment", "Designator", "Footprint", "Quantity"});
  for (const Group& g : groups) out += csvLine({g.value, g.ids.join(','), g.package, QString::number(g.ids.size())});
  return out;
}

bool placedPart(const ExportedComponent& c, bool throughHole) { return c.smd || throughHole; }

QByteArray positionsCsv(const std::vector<ExportedComponent>& components, std::int32_t boardHeight,
                        bool throughHole) {
  QByteArray out = csvLine({"Designator", "Val", "Package", "Mid X", "Mid Y", "Rotation", "Layer"});
  for (const ExportedComponent& c : components) {
    // Parts without a position are skipped here. partsWithoutPlacement lists the ones among them
    // that would have been placed.
    if (!c.hasPosition || !placedPart(c, throughHole)) continue;
    const Placement p = placementOf(c, boardHeight);
    // X and Y are written to 4 decimals (0.1 µm) and rotation to 3 decimals.
    out += csvLine({p.id, p.value, p.package, number(p.xMm, 4), number(p.yMm, 4), number(p.rotation, 3),
                    p.top ? QStringLiteral("Top") : QStringLiteral("Bottom")});
  }
  return out;
}

QStringList partsWithoutPlacement(const std::vector<ExportedComponent>& components, bool throughHole) {
  QStringList out;
  for (const ExportedComponent& c : components)
    if (!c.hasPosition && placedPart(c, throughHole))
      out << QStringLiteral("%1 has no placement data: left out of positions.csv").arg(c.id);
  return out;
}

}  // namespace tracora
