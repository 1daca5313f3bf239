// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/ComponentExport.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "model/Ansi.h"
#include "model/ComponentSide.h"
#include "model/GeometryBounds.h"
#include "model/GeometryTransform.h"
#include "model/Rounding.h"

namespace tracora {

// Only members on outer copper are counted, so pads on inner layers or silkscreen have no say; one
// SMD pad and one through-hole pad tie, and the tie goes to SMD.
bool exportsAsSmd(const std::vector<const LayoutObject*>& members) {
  int smd = 0, th = 0;
  for (const LayoutObject* o : members) {
    if (!isOuterCopperLayer(o->layer)) continue;
    if (o->type == Kind::Smd) ++smd;
    if (o->type == Kind::Pad) ++th;
  }
  return smd >= th;
}

namespace {

// Mode 1 takes silkscreen only, mode 2 copper or silkscreen, and any other value copper only.
bool fitsCentreMode(int layer, int mode) {
  switch (mode) {
    case 1: return isSilkscreenLayer(layer);
    case 2: return isCopperLayer(layer) || isSilkscreenLayer(layer);
    default: return isCopperLayer(layer);
  }
}

// The object is taken by value, so its clearance can be zeroed without touching the caller's
// object. With spokes off as well, the box is the object's own outline.
Rect plainBounds(LayoutObject o) {
  GeometryContext c;
  c.spokesEnabled = false;
  o.clearance = 0;
  return clearanceBounds(o, c);
}

QString ansi(const std::string& s) { return fromAnsi(s); }

}  // namespace

// The ID text is the last text member with bit 0 of form set. Without one, both outputs are zero
// and the result is false.
bool placementCentreOf(const std::vector<const LayoutObject*>& members, double* x, double* y) {
  const LayoutObject* idText = nullptr;
  for (const LayoutObject* o : members)
    if (o->type == Kind::Text && (o->form & 1)) idText = o;
  *x = *y = 0;
  if (!idText) return false;
  const ComponentData& data = idText->componentData();
  std::vector<const LayoutObject*> candidates;
  for (const LayoutObject* o : members)
    if (o->type != Kind::Text && fitsCentreMode(o->layer, data.pnpCenterMode)) candidates.push_back(o);
  // When no member fits the centre mode, every member counts, texts included.
  if (candidates.empty()) candidates = members;
  // Rotation is rounded half-even and reduced modulo 90, because a turn by a multiple of 90 needs
  // no un-turning. For example, 135.4 gives 45 and 270 gives 0. A negative rotation keeps its sign
  // (-30 stays -30).
  const int a = int(std::fmod(roundHalfEven(data.pnpRotation), 90.0));
  Rect box = Rect::noOutline();
  for (const LayoutObject* o : candidates) {
    if (a == 0) {
      box = box.united(plainBounds(*o));
    } else {
      LayoutObject turned = *o;
      // Turning each candidate by -a lines the box up with the component's own axes. The box
      // centre is then turned back by +a, so the centre does not depend on how the part sits on
      // the board.
      rotate(turned, PointF{0, 0}, -a);  // counter-clockwise
      box = box.united(plainBounds(turned));
    }
  }
  double cx = box.minX + (double(box.maxX) - box.minX) / 2;
  double cy = box.maxY - std::abs(double(box.maxY) - box.minY) / 2;
  if (a != 0) {
    // The centre turned back clockwise by a about (0, 0).
    const double r = -a * M_PI / 180.0;
    const double nx = cx * std::cos(r) - cy * std::sin(r);
    const double ny = cx * std::sin(r) + cy * std::cos(r);
    cx = nx;
    cy = ny;
  }
  *x = cx + data.pnpOffsetX;
  *y = cy - data.pnpOffsetY;
  return data.usePickPlace != 0;
}

// Scans the whole object list on each call; exportedComponents groups the members once instead.
bool componentPlacementCentre(const ObjectList& objects, int n, double* x, double* y) {
  std::vector<const LayoutObject*> members;
  for (const LayoutObject& o : objects)
    if (o.component == n) members.push_back(&o);
  return placementCentreOf(members, x, y);
}

// Equal IDs (ignoring case) fall back to the component number. Otherwise the trailing digits are
// split off and compared as integers: "r9" comes before "R10", since the prefixes match ignoring
// case and 9 < 10. An ID without trailing digits has suffix 0, so "R" comes before "R1".
bool componentIdLess(const ExportedComponent& a, const ExportedComponent& b) {
  if (a.id.compare(b.id, Qt::CaseInsensitive) == 0) return a.number < b.number;
  auto split = [](const QString& s, QString* prefix, qint64* suffix) {
    int i = int(s.size());
    while (i > 0 && s[i - 1] >= QChar('0') && s[i - 1] <= QChar('9')) --i;
    *prefix = s.left(i);
    *suffix = s.mid(i, 200).left(18).toLongLong();
  };
  QString pa, pb;
  qint64 na = 0, nb = 0;
  split(a.id, &pa, &na);
  split(b.id, &pb, &nb);
  const int c = pa.compare(pb, Qt::CaseInsensitive);
  if (c != 0) return c < 0;
  if (na != nb) return na < nb;
  return a.number < b.number;
}

std::vector<ExportedComponent> exportedComponents(const Board& board) {
  // The map groups members by component number, while order keeps the first-appearance order of
  // the board list as the starting order before sorting. Objects with component 0 belong to no
  // component.
  std::map<int, std::vector<const LayoutObject*>> members;
  std::vector<int> order;
  for (const LayoutObject& o : board.objects) {
    if (o.component == 0) continue;
    auto& list = members[o.component];
    if (list.empty()) order.push_back(o.component);
    list.push_back(&o);
  }
  std::vector<ExportedComponent> entries;
  for (int n : order) {
    const auto& m = members[n];
    ExportedComponent e;
    e.number = n;
    const LayoutObject *idText = nullptr, *valueText = nullptr;
    for (const LayoutObject* o : m) {
      // If several members qualify, the last ID text and the last value text win.
      if (o->isIdText()) idText = o;
      if (o->isValueText()) valueText = o;
    }
    if (idText) e.id = ansi(idText->text);
    if (valueText) e.value = ansi(valueText->text);
    // Rotation and package stay "---" unless the ID text has pick-and-place enabled.
    e.rotation = e.package = QStringLiteral("---");
    if (idText) {
      const ComponentData& d = idText->componentData();
      e.usePickPlace = d.usePickPlace != 0;
      e.comment = ansi(d.comment);
      if (e.usePickPlace) {
        // Rounds to one decimal, half-even: 45.25 becomes 452.5, then 452, then "45.2". Format 'g'
        // drops trailing zeros, so 90.0 is written as "90".
        e.rotation = QString::number(roundHalfEven(d.pnpRotation * 10) / 10, 'g', 12);
        e.package = ansi(d.package);
      }
    }
    e.top = isTopSide(m);
    e.smd = exportsAsSmd(m);
    e.hasPosition = placementCentreOf(m, &e.x, &e.y);
    entries.push_back(e);
  }
  std::stable_sort(entries.begin(), entries.end(), componentIdLess);
  return entries;
}

// Example: v=15000, mm, 2 decimals gives " 1.50" at width 5. With removeZeros it becomes " 1.5",
// trimmed to "1.5". Zeros are stripped only when a point exists, so "100" with 0 decimals keeps
// its zeros. Decimals are clamped to 0..4.
QString formatCoordinate(double v, bool mil, int decimals, bool removeZeros) {
  if (mil) v *= 39.37;
  QString s = QString::asprintf("%5.*f", std::clamp(decimals, 0, 4), v / 10000.0).replace(',', '.');
  if (removeZeros && s.contains('.')) {
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
  }
  return s.trimmed();
}

// Type and side are both required. Switching both SMD and through-hole off, or both sides off,
// lets nothing pass.
bool passesFilter(const ExportedComponent& e, const ComponentExportSettings& s) {
  if (s.onlyPickPlace && !e.usePickPlace) return false;
  if (!((s.smd && e.smd) || (s.throughHole && !e.smd))) return false;
  return (s.topSide && e.top) || (s.bottomSide && !e.top);
}

namespace {

// Cells holding the separator, a quote or a line break are quoted, with
// quotes doubled, when the separator is a comma or a semicolon.
QString cell(const QString& text, QChar separator) {
  if (separator == QChar('\t')) return text;
  if (!text.contains(separator) && !text.contains('"') && !text.contains('\n') && !text.contains('\r'))
    return text;
  return QChar('"') + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QChar('"');
}

QString header(ComponentColumn c, QChar sep) {
  switch (c) {
    case ComponentColumn::Number: return QStringLiteral("No");
    case ComponentColumn::Id: return QStringLiteral("Name");
    case ComponentColumn::Value: return QStringLiteral("Value");
    case ComponentColumn::Layer: return QStringLiteral("Layer");
    // The position column yields two cells, so its header holds two titles joined by the
    // separator.
    case ComponentColumn::Position: return QStringLiteral("Pos-X") + sep + QStringLiteral("Pos-Y");
    case ComponentColumn::Rotation: return QStringLiteral("Rot");
    case ComponentColumn::Package: return QStringLiteral("Package");
    case ComponentColumn::Comment: return QStringLiteral("Comment");
  }
  return {};
}

}  // namespace

QStringList componentRows(const std::vector<ExportedComponent>& entries, const ComponentExportSettings& s,
                          double originX, double originY) {
  QStringList rows;
  const QChar sep = s.separator;
  for (const ExportedComponent& e : entries) {
    if (!passesFilter(e, s)) continue;
    QStringList cells;
    for (ComponentColumn c : s.columns) {
      switch (c) {
        // Counts rows already emitted, so numbers run 1, 2, 3 over the filtered rows, not over
        // component numbers.
        case ComponentColumn::Number: cells << QString::number(rows.size() + 1); break;
        case ComponentColumn::Id: cells << cell(e.id, sep); break;
        case ComponentColumn::Value: cells << cell(e.value, sep); break;
        case ComponentColumn::Layer: cells << cell(e.top ? s.topText : s.bottomText, sep); break;
        case ComponentColumn::Position:
          if (e.usePickPlace) {
            cells << formatCoordinate(e.x - originX, s.mil, s.decimals, s.removeZeros)
                  << formatCoordinate(e.y - originY, s.mil, s.decimals, s.removeZeros);
          } else {
            cells << QStringLiteral("---") << QStringLiteral("---");
          }
          break;
        case ComponentColumn::Rotation:
          // Without placement data, the prefix gives "R---".
          cells << cell((s.rotationPrefix ? QStringLiteral("R") : QString()) + QString(e.rotation).replace(',', '.'),
                        sep);
          break;
        case ComponentColumn::Package: cells << cell(e.package, sep); break;
        case ComponentColumn::Comment: cells << cell(e.comment, sep); break;
      }
    }
    rows << cells.join(sep);
  }
  return rows;
}

// Every line, the last included, gets CR LF after conversion with toAnsi. The unit line appears
// only when the Position column is chosen.
QByteArray componentFile(const std::vector<ExportedComponent>& entries, const ComponentExportSettings& s,
                         double originX, double originY, const QString& projectName, const QDateTime& when,
                         Language language) {
  QStringList lines;
  const QString lead = language == Language::German ? QStringLiteral("* Bauteilliste aus Datei: \"")
                                                    : QStringLiteral("* Partlist from file: \"");
  // One fixed, locale-independent date format.
  lines << lead + projectName + QStringLiteral("\" / ") + when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  lines << QStringLiteral("*");
  if (std::find(s.columns.begin(), s.columns.end(), ComponentColumn::Position) != s.columns.end()) {
    lines << (language == Language::German ? QStringLiteral("* Alle Koordinaten in ")
                                           : QStringLiteral("* All coordinates in ")) +
                 (s.mil ? QStringLiteral("mil") : QStringLiteral("mm"));
    lines << QStringLiteral("*");
  }
  QStringList titles;
  for (ComponentColumn c : s.columns) titles << header(c, s.separator);
  lines << QStringLiteral("* ") + titles.join(s.separator);
  lines << QStringLiteral("*");
  lines << componentRows(entries, s, originX, originY);
  QByteArray out;
  for (const QString& line : lines) out += QByteArray::fromStdString(toAnsi(line)) + "\r\n";
  return out;
}

}  // namespace tracora
