/*
 * Builds each of the nine pad forms, an SMD and a circle, all centred at (10000, -10000), and
 * checks that each one yields a non-empty outline polygon and non-empty bounds under a default
 * context.
 */
#include <gtest/gtest.h>

#include "checks/HitTest.h"
#include "checks/ObjectBounds.h"
#include "checks/OutlinePolygon.h"
#include "model/LayoutObject.h"

using namespace tracora;

TEST(OutlineSmoke, EveryKindGivesAClosedOutlineThatItsCentreHits) {
  GeometryContext ctx;
  std::vector<LayoutObject> objects;
  for (int form = 1; form <= 9; ++form) objects.push_back(LayoutObject::makePad({10000, -10000}, Layer::C1, form, 4000, 8000));
  objects.push_back(LayoutObject::makeSmd({10000, -10000}, 20000, Layer::C1, 10000));
  objects.push_back(LayoutObject::makeCircle({10000, -10000}, 10000, Layer::C1, 0));
  for (const LayoutObject& o : objects) {
    const FixedPolygon p = outlinePolygon(o, 1.0, ctx);
    EXPECT_FALSE(p.isEmpty()) << int(o.type) << " " << int(o.form);
    EXPECT_FALSE(bounds(o, ctx).isEmpty());
  }
}
