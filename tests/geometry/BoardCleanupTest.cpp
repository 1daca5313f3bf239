#include <gtest/gtest.h>

#include "GeometryTestHelpers.h"
#include "checks/BoardCleanup.h"

using namespace tracora;
using namespace tracora::test;

namespace {

// The board spans x 0..100 000 and y -50 000..0.
Board smallBoard() {
  Board b("B", BoardHeader::forSize(100000, 50000));
  return b;
}

LayoutObject padAt(float x, float y, std::uint16_t component = 0) {
  LayoutObject p = LayoutObject::makePad({x, y}, Layer::C1, 1, 300, 1000);
  p.component = component;
  return p;
}

std::vector<float> xs(const ObjectList& list) {
  std::vector<float> out;
  for (const LayoutObject& o : list) out.push_back(o.x);
  return out;
}

}  // namespace

TEST(DeleteOutsideBoard, LoneObjectsOutsideGo) {
  Board b = smallBoard();
  b.objects.append(padAt(50000, -25000));
  b.objects.append(padAt(-5000, -25000));   // left of the board
  b.objects.append(padAt(50000, 5000));     // above the top edge y = 0
  b.objects.append(padAt(50000, -55000));   // below
  b.objects.append(padAt(-900, -25000));    // reaches over the left edge
  b.objects.append(padAt(-1000, -25000));   // touches it only
  EXPECT_EQ(deleteObjectsOutsideBoard(b, {}), 4u);
  EXPECT_EQ(xs(b.objects), (std::vector<float>{50000, -900}));
}

TEST(DeleteOutsideBoard, ComponentsAndGroupsGoOrStayTogether) {
  Board b = smallBoard();
  b.objects.append(padAt(1000, -1000, 1));    // inside
  b.objects.append(padAt(-20000, -1000, 1));  // same component, outside: kept with it
  b.objects.append(padAt(-30000, -1000, 2));
  b.objects.append(padAt(-40000, -1000, 2));  // a component wholly outside
  LayoutObject grouped = padAt(-50000, -1000);
  grouped.groups = {7, 3};
  b.objects.append(grouped);
  LayoutObject partner = padAt(50000, -1000);
  partner.groups = {3};  // same outermost group: keeps its partner
  b.objects.append(partner);
  b.objects[0].connections.push_back(b.objects[2].id());
  b.objects[2].connections.push_back(b.objects[0].id());
  EXPECT_EQ(deleteObjectsOutsideBoard(b, {}), 2u);
  EXPECT_EQ(xs(b.objects), (std::vector<float>{1000, -20000, -50000, 50000}));
  EXPECT_TRUE(b.objects[0].connections.empty());  // the partner pad is gone
  EXPECT_EQ(b.objects[0].component, 1);
}

TEST(DeleteOutsideBoard, NothingOutsideChangesNothing) {
  Board b = smallBoard();
  b.objects.append(padAt(1000, -1000, 3));
  EXPECT_EQ(deleteObjectsOutsideBoard(b, {}), 0u);
  EXPECT_EQ(b.objects[0].component, 3);  // no renumbering without a deletion
}
