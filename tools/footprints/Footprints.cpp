// SPDX-License-Identifier: GPL-3.0-or-later
#include "Footprints.h"

#include <QDir>
#include <cmath>

#include "checks/ObjectBounds.h"
#include "editor/MacroLibrary.h"
#include "io/MacroFile.h"
#include "model/GeometryTransform.h"

namespace tracora::footprints {

namespace {

float u(double mm) { return float(std::round(mm * kUnitsPerMm)); }

class Builder {
 public:
  explicit Builder(const FootprintRow& row) : row_(row) {}

  void smd(double x, double y, double sx, double sy) {
    list_.append(LayoutObject::makeSmd({u(x), u(y)}, u(sx), Layer::C1, u(sy))).component = 1;
  }
  // Through-hole pads keep their copper on the bottom side.
  void pad(double x, double y, double diameter, double drill, bool square) {
    list_.append(LayoutObject::makePad({u(x), u(y)}, Layer::C2, square ? 3 : 1, u(drill / 2), u(diameter / 2)))
        .component = 1;
  }
  void line(std::vector<std::pair<double, double>> points) {
    LayoutObject t = LayoutObject::makeTrack(kSilkWidth, Layer::S1);
    for (auto [x, y] : points) t.points.push_back({u(x), u(y)});
    t.component = 1;
    list_.append(std::move(t));
  }
  void rect(double cx, double cy, double w, double h) {
    line({{cx - w / 2, cy + h / 2}, {cx + w / 2, cy + h / 2}, {cx + w / 2, cy - h / 2}, {cx - w / 2, cy - h / 2},
          {cx - w / 2, cy + h / 2}});
  }
  void ring(double cx, double cy, double diameter) {
    LayoutObject c = LayoutObject::makeCircle({u(cx), u(cy)}, u(diameter / 2) + kSilkWidth / 2.0f, Layer::S1,
                                              u(diameter / 2) - kSilkWidth / 2.0f);
    c.spokes = 0;
    c.width = 360000;  // a full turn
    c.component = 1;
    list_.append(std::move(c));
  }
  void dot(double cx, double cy) {
    LayoutObject c = LayoutObject::makeCircle({u(cx), u(cy)}, u(0.15), Layer::S1, 0);
    c.spokes = 0;
    c.width = 360000;
    c.option = 1;  // filled
    c.component = 1;
    list_.append(std::move(c));
  }

  ObjectList finish(const StrokeGenerator& strokes) {
    const std::vector<const LayoutObject*> body = componentMembers(list_, 0);
    GeometryContext context;
    context.spokesEnabled = false;
    const Rect rect = componentBody(body, context);
    for (bool isId : {true, false}) {
      LayoutObject t = LayoutObject::makeText({0, 0}, isId ? row_.idPrefix : row_.name, false, false, Layer::S1, 1,
                                              1, 10000, 0);
      t.form = isId ? 1 : 2;
      t.component = 1;
      t.option = 1;
      if (isId) {
        t.componentData().package = row_.name;
        t.componentData().pnpCenterMode = 0;
      }
      list_.append(std::move(t));
    }
    autoPlaceLabels(rect, list_[list_.size() - 2], list_[list_.size() - 1], strokes);
    const PointF r = macroReferencePoint(list_, false, BoardHeader{});
    for (LayoutObject& o : list_) translate(o, -double(r.x), -double(r.y));
    return std::move(list_);
  }

 private:
  const FootprintRow& row_;
  ObjectList list_;
};

// x of pin i (0-based) of a row of m pins centred on 0.
double along(int i, int m, double pitch) { return (i - (m - 1) / 2.0) * pitch; }

}  // namespace

ObjectList buildFootprint(const FootprintRow& row, const StrokeGenerator& strokes) {
  Builder b(row);
  const double p = row.pitch, s = row.span;
  switch (row.family) {
    case Family::Chip: {
      b.smd(-p / 2, 0, row.padX, row.padY);
      b.smd(p / 2, 0, row.padX, row.padY);
      const double y = std::max(row.bodyY, row.padY) / 2 + 0.25;
      b.line({{-row.bodyX / 2, y}, {row.bodyX / 2, y}});
      b.line({{-row.bodyX / 2, -y}, {row.bodyX / 2, -y}});
      break;
    }
    case Family::DualSmd: {
      const int m = row.pins / 2;
      for (int i = 0; i < m; ++i) b.smd(along(i, m, p), -s / 2, row.padX, row.padY);
      for (int i = m - 1; i >= 0; --i) b.smd(along(i, m, p), s / 2, row.padX, row.padY);
      b.rect(0, 0, row.bodyX, row.bodyY);
      b.dot(along(0, m, p) - row.padX, -s / 2 - row.padY / 2 - 0.3);
      break;
    }
    case Family::QuadSmd: {
      const int m = row.pins / 4;
      for (int i = 0; i < m; ++i) b.smd(along(i, m, p), -s / 2, row.padX, row.padY);
      for (int i = 0; i < m; ++i) b.smd(s / 2, along(i, m, p), row.padY, row.padX);
      for (int i = m - 1; i >= 0; --i) b.smd(along(i, m, p), s / 2, row.padX, row.padY);
      for (int i = m - 1; i >= 0; --i) b.smd(-s / 2, along(i, m, p), row.padY, row.padX);
      if (row.extra > 0) b.smd(0, 0, row.extra, row.extra);
      const double c = std::max(row.bodyX, s + row.padY) / 2 + 0.3;
      b.line({{-c + 0.5, -c}, {-c, -c}, {-c, -c + 0.5}});
      b.line({{c - 0.5, -c}, {c, -c}, {c, -c + 0.5}});
      b.line({{c - 0.5, c}, {c, c}, {c, c - 0.5}});
      b.line({{-c + 0.5, c}, {-c, c}, {-c, c - 0.5}});
      b.dot(-c - 0.3, -c - 0.3);
      break;
    }
    case Family::Sot23:
      b.smd(-p, -s / 2, row.padX, row.padY);
      b.smd(p, -s / 2, row.padX, row.padY);
      b.smd(0, s / 2, row.padX, row.padY);
      b.rect(0, 0, row.bodyX, row.bodyY);
      break;
    case Family::Sot23_5:
      for (int i = 0; i < 3; ++i) b.smd(along(i, 3, p), -s / 2, row.padX, row.padY);
      b.smd(p, s / 2, row.padX, row.padY);
      b.smd(-p, s / 2, row.padX, row.padY);
      b.rect(0, 0, row.bodyX, row.bodyY);
      break;
    case Family::Sot223:
      for (int i = 0; i < 3; ++i) b.smd(along(i, 3, p), -s / 2, row.padX, row.padY);
      b.smd(0, s / 2, row.extra, row.padY);
      b.rect(0, 0, row.bodyX, row.bodyY);
      break;
    case Family::Crystal4:
      b.smd(-p / 2, -s / 2, row.padX, row.padY);
      b.smd(p / 2, -s / 2, row.padX, row.padY);
      b.smd(p / 2, s / 2, row.padX, row.padY);
      b.smd(-p / 2, s / 2, row.padX, row.padY);
      b.dot(-p / 2 - row.padX / 2 - 0.4, -s / 2 - row.padY / 2);
      break;
    case Family::AxialTh:
      b.pad(-p / 2, 0, row.padX, row.drill, true);
      b.pad(p / 2, 0, row.padX, row.drill, false);
      b.rect(0, 0, row.bodyX, row.bodyY);
      if (p / 2 - row.padX / 2 - 0.3 > row.bodyX / 2) {
        b.line({{-p / 2 + row.padX / 2 + 0.3, 0}, {-row.bodyX / 2, 0}});
        b.line({{row.bodyX / 2, 0}, {p / 2 - row.padX / 2 - 0.3, 0}});
      }
      break;
    case Family::RadialTh:
      b.pad(-p / 2, 0, row.padX, row.drill, true);
      b.pad(p / 2, 0, row.padX, row.drill, false);
      b.ring(0, 0, std::max(row.bodyX, p + row.padX + 0.6));
      break;
    case Family::InlineTh:
      for (int i = 0; i < row.pins; ++i) b.pad(along(i, row.pins, p), 0, row.padX, row.drill, i == 0);
      b.rect(0, 0, std::max(row.bodyX, (row.pins - 1) * p + row.padX + 0.6), std::max(row.bodyY, row.padX + 0.6));
      break;
    case Family::DualTh: {
      const int m = row.pins / 2;
      for (int i = 0; i < m; ++i) b.pad(along(i, m, p), -s / 2, row.padX, row.drill, i == 0);
      for (int i = m - 1; i >= 0; --i) b.pad(along(i, m, p), s / 2, row.padX, row.drill, false);
      b.rect(0, 0, row.bodyX, row.bodyY);
      break;
    }
    case Family::Header2: {
      const int m = row.pins / 2;
      for (int i = 0; i < m; ++i) {
        b.pad(along(i, m, p), -s / 2, row.padX, row.drill, i == 0);
        b.pad(along(i, m, p), s / 2, row.padX, row.drill, false);
      }
      b.rect(0, 0, std::max(row.bodyX, m * p), std::max(row.bodyY, 2 * p));
      break;
    }
    case Family::UsbB:
      b.pad(-p / 2, -s / 2, row.padX, row.drill, true);
      b.pad(p / 2, -s / 2, row.padX, row.drill, false);
      b.pad(p / 2, s / 2, row.padX, row.drill, false);
      b.pad(-p / 2, s / 2, row.padX, row.drill, false);
      b.pad(-6.02, 4.7, row.extra + 1.0, row.extra, false);
      b.pad(6.02, 4.7, row.extra + 1.0, row.extra, false);
      b.rect(0, 3.5, row.bodyX, row.bodyY);
      break;
    case Family::MicroUsb:
      for (int i = 0; i < row.pins; ++i) b.smd(along(i, row.pins, p), 0, row.padX, row.padY);
      b.smd(-3.1, -1.1, 2.1, 1.6);
      b.smd(3.1, -1.1, 2.1, 1.6);
      b.line({{-row.bodyX / 2, -row.bodyY + 0.7}, {row.bodyX / 2, -row.bodyY + 0.7}});
      break;
  }
  return b.finish(strokes);
}

QString footprintPath(const QString& root, const FootprintRow& row) {
  return QDir(root).filePath(QString::fromLatin1(row.folder) + QLatin1Char('/') + QString::fromLatin1(row.name) +
                             QStringLiteral(".lmk"));
}

bool writeStarterLibrary(const QString& root, const StrokeGenerator& strokes, QString* error) {
  for (const FootprintRow& row : footprintTable()) {
    const QString path = footprintPath(root, row);
    if (!QDir().mkpath(QFileInfo(path).path())) {
      if (error) *error = QStringLiteral("cannot make the folder of %1").arg(path);
      return false;
    }
    const ObjectList macro = buildFootprint(row, strokes);
    const std::string second = row.drill > 0 ? "JEDEC outline, nominal pads" : "IPC-7351 nominal land pattern";
    if (!saveMacroFile(path, macro, row.description, second, Language::English, error)) return false;
  }
  return true;
}

}  // namespace tracora::footprints
