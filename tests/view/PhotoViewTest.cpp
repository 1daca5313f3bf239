// SPDX-License-Identifier: GPL-3.0-or-later
// The photo view rendered off screen: probes well inside each shape.
#include <gtest/gtest.h>

#include "view/PaintScene.h"
#include "view/PhotoView.h"

using namespace tracora;

namespace {

const QColor kMaterial(22, 117, 22), kMasked(0, 190, 0), kGold(220, 170, 20), kSilver(210, 210, 210);
const QColor kSilk(230, 230, 230), kBlack(0, 0, 0), kFar(25, 25, 25);
// Board material with the far side taken away once.
const QColor kShadow(0, 92, 0);

// A 20 x 20 mm board at 20 pixels per mm with one object of each kind.
struct SampleBoard {
  BoardHeader header;
  ObjectList list;
  Scene scene;
  ScreenTransform t{0.002, 0, 0};
  QImage image{400, 400, QImage::Format_ARGB32_Premultiplied};

  SampleBoard() {
    header.width = 200000;
    header.height = 200000;
    header.layerVisible = {1, 1, 1, 1, 1, 1, 1};
    scene.objects = &list;
    scene.header = &header;
    track(Layer::C1, 10000, {{20000, -30000}, {80000, -30000}});    // masked copper, top
    track(Layer::C2, 10000, {{20000, -60000}, {80000, -60000}});    // masked copper, bottom
    track(Layer::S1, 6000, {{20000, -100000}, {80000, -100000}});   // print, top
    track(Layer::S2, 6000, {{20000, -120000}, {80000, -120000}});   // print, bottom
    track(Layer::I1, 10000, {{120000, -100000}, {180000, -100000}});  // inner
    track(Layer::O, 4000, {{2000, -190000}, {198000, -190000}});   // outline
    list.append(LayoutObject::makeSmd({150000, -30000}, 20000, Layer::C1, 20000));   // open pad, top
    list.append(LayoutObject::makeSmd({30000, -170000}, 20000, Layer::C2, 20000));   // open pad, bottom left
    list.append(LayoutObject::makePad({150000, -150000}, Layer::C1, 1, 4000, 16000));  // drilled pad
  }
  void track(std::uint8_t layer, std::int32_t width, std::vector<PointF> points) {
    LayoutObject o = LayoutObject::makeTrack(width, layer);
    o.points = std::move(points);
    list.append(std::move(o));
  }
  void paint(const PhotoOptions& options) {
    scene.photo = options;
    paintScene(image, scene, t);
  }
  // The colour at a board point as the view shows it: from below, x runs
  // from the board's right edge.
  QColor at(double x, double y) const {
    if (scene.photo && scene.photo->bottom) x = header.width - x;
    const QPointF p = t.map(x, y);
    return image.pixelColor(int(p.x()), int(p.y()));
  }
};

struct Probe {
  const char* what;
  double x, y;
  QColor top, bottom;  // X-Ray on, silkscreen on
};

const Probe kProbes[] = {
    {"material", 110000, -60000, kMaterial, kMaterial},
    {"top track", 50000, -30000, kMasked, kShadow},
    {"bottom track", 50000, -60000, kShadow, kMasked},
    {"top print", 50000, -100000, kSilk, kShadow},
    {"bottom print", 50000, -120000, kShadow, kSilk},
    {"inner track", 150000, -100000, kShadow, kShadow},
    {"outline", 100000, -190000, kBlack, kBlack},
    {"top pad", 150000, -30000, kGold, kFar},
    {"bottom pad", 30000, -170000, kFar, kGold},
    {"pad ring", 150000 + 11000, -150000, kGold, kFar},  // a pad of the top copper
    {"hole", 150000 + 1500, -150000, kBlack, kBlack},
};

}  // namespace

TEST(PhotoView, EachShapeShowsItsPhotoColourFromBothSides) {
  SampleBoard b;
  for (bool bottom : {false, true}) {
    PhotoOptions o;
    o.bottom = bottom;
    b.paint(o);
    for (const Probe& p : kProbes)
      EXPECT_EQ(b.at(p.x, p.y), bottom ? p.bottom : p.top) << p.what << (bottom ? " from below" : " from above");
  }
}

// A slot is a hole along its whole centre line, with the ring beside it.
TEST(PhotoView, ASlotIsAHoleAlongItsCentreLine) {
  SampleBoard b;
  b.list[b.list.size() - 1].slot = {0, 8000};
  for (bool bottom : {false, true}) {
    PhotoOptions o;
    o.bottom = bottom;
    b.paint(o);
    for (const double end : {-1.0, 1.0}) EXPECT_EQ(b.at(150000, -150000 + end * 10000), kBlack) << bottom;
    EXPECT_EQ(b.at(150000 + 8000, -150000 + 6000), bottom ? kFar : kGold) << bottom;
  }
}

TEST(PhotoView, WithoutXRayTheFarSideIsHidden) {
  SampleBoard b;
  PhotoOptions o;
  o.xray = false;
  b.paint(o);
  EXPECT_EQ(b.at(50000, -60000), kMaterial);
  EXPECT_EQ(b.at(150000, -100000), kMaterial);
  o.bottom = true;
  b.paint(o);
  EXPECT_EQ(b.at(50000, -30000), kMaterial);  // top copper invisible from below
  // The bottom-left pad lies at the lower right of the picture, in gold.
  EXPECT_EQ(b.image.pixelColor(400 - 60, 340), kGold);
}

TEST(PhotoView, SilkscreenSwitchAndFinishAndMaterial) {
  SampleBoard b;
  PhotoOptions o;
  o.silkscreen = false;
  o.finish = PhotoFinish::None;
  b.paint(o);
  EXPECT_EQ(b.at(50000, -100000), kMaterial);
  EXPECT_EQ(b.at(150000, -30000), kMasked);  // open pads like masked copper
  o.finish = PhotoFinish::Silver;
  o.board = PhotoBoard::Blue;
  b.paint(o);
  EXPECT_EQ(b.at(150000, -30000), kSilver);
  EXPECT_EQ(b.at(110000, -60000), QColor(36, 82, 200));
  EXPECT_EQ(b.at(50000, -30000), QColor(132, 164, 228));
  o.board = PhotoBoard::Copper;
  b.paint(o);
  EXPECT_EQ(b.at(110000, -60000), QColor(156, 116, 22));
  EXPECT_EQ(b.at(50000, -30000), QColor(231, 183, 118));
}

TEST(PhotoView, HiddenLayersAreDrawnAndTheBoardIsNotTouched) {
  SampleBoard b;
  b.header.layerVisible = {0, 0, 0, 0, 0, 0, 0};
  const ObjectList before = b.list;
  const BoardHeader header = b.header;
  PhotoOptions o;
  o.bottom = true;
  b.paint(o);
  EXPECT_EQ(b.at(50000, -60000), kMasked);
  EXPECT_EQ(b.at(30000, -170000), kGold);
  ASSERT_EQ(b.list.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(b.list[i].points, before[i].points);
    EXPECT_EQ(b.list[i].x, before[i].x);
  }
  EXPECT_TRUE(b.header == header);
}

TEST(PhotoView, GroundPlaneIsMaskedCopperWithClearancesInMaterial) {
  SampleBoard b;
  b.header.groundPlane[Layer::C1 - 1] = 1;
  b.list[0].clearance = 4000;  // the top track: 0.2 mm ring of material around it
  PhotoOptions o;
  o.xray = false;
  b.paint(o);
  EXPECT_EQ(b.at(110000, -60000), kMasked);              // plane
  EXPECT_EQ(b.at(50000, -30000 + 6500), kMaterial);      // clearance ring
  EXPECT_EQ(b.at(50000, -30000), kMasked);               // the track itself
}

// A plane on GND: the top track, joined to a GND pad, lies in the plane.
TEST(PhotoView, GroundPlaneOfANetTakesInItsTrack) {
  SampleBoard b;
  b.header.groundPlane[Layer::C1 - 1] = 1;
  b.header.planeNet[Layer::C1 - 1] = "GND";
  b.list[0].clearance = 4000;
  LayoutObject pad = LayoutObject::makeSmd({20000, -30000}, 12000, Layer::C1, 12000);
  pad.net = "GND";
  pad.clearance = 4000;
  b.list.append(pad);
  PhotoOptions o;
  o.xray = false;
  b.paint(o);
  EXPECT_EQ(b.at(50000, -30000 + 6500), kMasked);  // no clearance ring
}

TEST(PhotoView, SchemeFollowsTheViewedSide) {
  PhotoOptions o;
  ColourScheme s = photoScheme(ColourScheme::standard(), o);
  EXPECT_EQ(s.colour(SchemeEntry::Background), kMaterial);
  EXPECT_EQ(s.colour(Layer::C1), kMasked);
  EXPECT_EQ(s.colour(Layer::S1), kSilk);
  EXPECT_EQ(s.colour(Layer::C2), kFar);
  EXPECT_EQ(s.colour(Layer::O), kBlack);
  o.bottom = true;
  s = photoScheme(ColourScheme::standard(), o);
  EXPECT_EQ(s.colour(Layer::C2), kMasked);
  EXPECT_EQ(s.colour(Layer::S2), kSilk);
  EXPECT_EQ(s.colour(Layer::C1), kFar);
  EXPECT_EQ(s.colour(Layer::S1), kFar);
  EXPECT_EQ(s.colour(Layer::I1), kFar);
  EXPECT_EQ(s.colour(SchemeEntry::Via), ColourScheme::standard().colour(SchemeEntry::Via));
}

// A 40 x 30 mm board outlined 5 mm inside a 100 x 70 mm working area, at
// 10 pixels per mm: the material fills the outline and nothing outside it,
// from above and from below. Pixels within the outline's own stroke (and
// the antialiased edge) are left out of the count.
TEST(PhotoView, MaterialOnlyInsideAClosedOutline) {
  BoardHeader header;
  header.width = 1000000;
  header.height = 700000;
  header.layerVisible = {1, 1, 1, 1, 1, 1, 1};
  ObjectList list;
  LayoutObject outline = LayoutObject::makeTrack(2000, Layer::O);
  outline.points = {{50000, -650000}, {450000, -650000}, {450000, -350000}, {50000, -350000}, {50000, -650000}};
  list.append(outline);
  Scene scene;
  scene.objects = &list;
  scene.header = &header;
  scene.target = RenderTarget::ExternalCanvas;  // a picture, as --photo writes it
  const ScreenTransform t{0.001, 0, 0};
  const QColor background = scene.scheme.colour(SchemeEntry::Background);
  ASSERT_NE(background, kMaterial);
  for (bool bottom : {false, true}) {
    PhotoOptions o;
    o.bottom = bottom;
    scene.photo = o;
    QImage image(1000, 700, QImage::Format_ARGB32_Premultiplied);
    paintScene(image, scene, t);
    // The outline in pixels: x 50..450 (from below 550..950), y 350..650.
    const int left = bottom ? 550 : 50, right = bottom ? 950 : 450, top = 350, bottom_ = 650;
    long inside = 0, insideMaterial = 0, outside = 0, outsideMaterial = 0, outsideBackground = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const double cx = x + 0.5, cy = y + 0.5;
        const bool in = cx > left + 2 && cx < right - 2 && cy > top + 2 && cy < bottom_ - 2;
        const bool out = cx < left - 2 || cx > right + 2 || cy < top - 2 || cy > bottom_ + 2;
        const QColor c = image.pixelColor(x, y);
        if (in) {
          ++inside;
          insideMaterial += c == kMaterial;
        } else if (out) {
          ++outside;
          outsideMaterial += c == kMaterial;
          outsideBackground += c == background;
        }
      }
    EXPECT_EQ(insideMaterial, inside) << (bottom ? "from below" : "from above");
    EXPECT_EQ(outsideMaterial, 0) << (bottom ? "from below" : "from above");
    EXPECT_EQ(outsideBackground, outside) << (bottom ? "from below" : "from above");
    EXPECT_GT(inside, 396 * 296 - 1);
  }
  // On the screen, where the window has put the photo scheme in place,
  // what lies outside the outline shows as beyond the working area.
  scene.target = RenderTarget::Screen;
  scene.scheme = photoScheme(scene.scheme, PhotoOptions{});
  scene.photo = PhotoOptions{};
  {
    QImage image(1000, 700, QImage::Format_ARGB32_Premultiplied);
    paintScene(image, scene, t);
    EXPECT_NE(image.pixelColor(700, 100), kMaterial);
    EXPECT_EQ(image.pixelColor(700, 100), image.pixelColor(999, 699));
    EXPECT_EQ(image.pixelColor(200, 500), kMaterial);
  }
  scene.target = RenderTarget::ExternalCanvas;
  // An outline that is not closed leaves today's picture: material all over.
  list[0].points.pop_back();
  scene.photo = PhotoOptions{};
  QImage image(1000, 700, QImage::Format_ARGB32_Premultiplied);
  paintScene(image, scene, t);
  EXPECT_EQ(image.pixelColor(700, 100), kMaterial);
  EXPECT_EQ(image.pixelColor(200, 500), kMaterial);
}

// Seen from below, the bottom plane on GND joins the barrel of a top-side
// through-hole pad of GND with spokes and clears one of another net.
TEST(PhotoView, BottomPlaneJoinsOrClearsTheBarrelOfATopPad) {
  for (const char* net : {"GND", "SIG"}) {
    SCOPED_TRACE(net);
    SampleBoard b;
    b.list.clear();
    b.header.groundPlane[Layer::C2 - 1] = 1;
    b.header.planeNet[Layer::C2 - 1] = "GND";
    LayoutObject& pad = b.list.append(LayoutObject::makePad({100000, -100000}, Layer::C1, 1, 4000, 15000));
    pad.clearance = 15000;
    pad.net = net;
    PhotoOptions o;
    o.bottom = true;
    o.xray = false;
    b.paint(o);
    EXPECT_EQ(b.at(100000, -100000 + 22000), std::string(net) == "GND" ? kMasked : kMaterial);  // spoke up
    EXPECT_EQ(b.at(100000 + 16000, -100000 + 16000), kMaterial);                               // diagonal: gap
    EXPECT_EQ(b.at(30000, -30000), kMasked);
  }
}
