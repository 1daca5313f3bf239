// SPDX-License-Identifier: GPL-3.0-or-later
// A slotted pad on the printed sheet: the hole is the slot (its centre line
// grown by the drill radius) in paper colour inside the copper, and the
// drill plan traces the slot's outline; a bare slot shows its rim as a slot.
// Probes come from the pad's fields.

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <gtest/gtest.h>

#include "PrintFixture.h"
#include "model/GeometryPoints.h"
#include "print/PrintPage.h"

namespace tracora {
namespace {

constexpr double kDpi = 1200;

struct Sheet {
  Board board = test::printBoard();
  const LayoutObject* pad = nullptr;
  double zoom = 0;  // pixels per unit
  QImage image;

  explicit Sheet(bool drillPlan, float outer = 40000) {
    pad = &test::pad(board, 200000, -150000, 8000, outer);
    board.objects[0].slot = {20000, 10000};
    PrintSettings s;
    s.layers = {true, false, false, false, false, false, false};
    s.infoLine = false;
    s.positionX = 0;
    s.positionY = 0;
    s.drillPlan = drillPlan;
    s.drillPlanColour = QColor(0, 200, 0);
    PrintDevice d;
    d.dpiX = d.dpiY = kDpi;
    zoom = printZoom(s, kDpi);
    d.printable = QSizeF(board.header.width * zoom, board.header.height * zoom);
    image = QImage(d.printable.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintPrintPage(p, board, s, d);
  }
  QPointF pixel(double x, double y) const { return {x * zoom, -y * zoom}; }
  // Board point of a pixel's centre.
  PointD at(int i, int j) const { return {(i + 0.5) / zoom, -(j + 0.5) / zoom}; }
  // How far p lies outside the slot (below zero inside).
  double outsideSlot(PointD p) const {
    const PointD a{pad->x - pad->slot.x, pad->y - pad->slot.y}, b{pad->x + pad->slot.x, pad->y + pad->slot.y};
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy) - pad->size2;
  }
};

TEST(PrintSlots, TheHoleIsTheSlot) {
  const Sheet sheet(false);
  const double margin = 3 / sheet.zoom;  // three pixels off every edge
  long paper = 0, copper = 0;
  for (int j = 0; j < sheet.image.height(); ++j)
    for (int i = 0; i < sheet.image.width(); ++i) {
      const PointD p = sheet.at(i, j);
      const double slot = sheet.outsideSlot(p);
      const double pad = std::hypot(p.x - sheet.pad->x, p.y - sheet.pad->y) - sheet.pad->size1;
      const QRgb c = sheet.image.pixel(i, j);
      if (slot < -margin) {
        ++paper;
        ASSERT_EQ(c, qRgb(255, 255, 255)) << "inside the slot at " << i << ", " << j;
      } else if (slot > margin && pad < -margin) {
        ++copper;
        ASSERT_EQ(c, qRgb(0, 0, 0)) << "ring at " << i << ", " << j;
      }
    }
  EXPECT_GT(paper, 1000);
  EXPECT_GT(copper, 1000);
}

// Whether the outline of the slot grown by r is drawn in `colour`, at 64
// points round it, within a pixel.
void expectOutline(const Sheet& sheet, double r, QRgb colour) {
  const LayoutObject& o = *sheet.pad;
  const double along = std::atan2(double(o.slot.y), double(o.slot.x));
  // Points of the outline: both sides and both round ends.
  for (int k = 0; k < 64; ++k) {
    const double t = 2 * std::numbers::pi * k / 64;
    const double side = std::cos(t - along) >= 0 ? 1 : -1;
    const double x = o.x + side * o.slot.x + r * std::cos(t), y = o.y + side * o.slot.y + r * std::sin(t);
    const QPointF at = sheet.pixel(x, y);
    bool inked = false;
    for (int dj = -1; dj <= 1; ++dj)
      for (int di = -1; di <= 1; ++di) {
        const QPoint q(int(std::floor(at.x())) + di, int(std::floor(at.y())) + dj);
        inked = inked || (sheet.image.valid(q) && sheet.image.pixel(q) == colour);
      }
    EXPECT_TRUE(inked) << "outline at " << at.x() << ", " << at.y();
  }
}

TEST(PrintSlots, TheDrillPlanTracesTheSlot) {
  const Sheet sheet(true);
  expectOutline(sheet, sheet.pad->size2, qRgb(0, 200, 0));
}

TEST(PrintSlots, ABareSlotShowsItsRimAsASlot) {
  const Sheet sheet(false, 8000);
  ASSERT_TRUE(sheet.pad->isBareHole());
  expectOutline(sheet, sheet.pad->size1, qRgb(0, 0, 0));
}

}  // namespace
}  // namespace tracora
