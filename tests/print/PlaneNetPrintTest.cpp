// SPDX-License-Identifier: GPL-3.0-or-later
// Printed (as a vector picture), a plane on GND takes in a track from a GND
// pad; a track from a pad of another net keeps its clearance.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "print/PrintPage.h"

namespace tracora {
namespace {

TEST(PlaneNetPrint, TheGroundTrackLiesInThePlane) {
  for (const char* net : {"GND", "SIG"}) {
    SCOPED_TRACE(net);
    Board b("Plane", BoardHeader::forSize(200000, 200000, false));
    b.header.groundPlane[Layer::C2 - 1] = 1;
    b.header.planeNet[Layer::C2 - 1] = "GND";
    LayoutObject pad = LayoutObject::makePad({100000, -150000}, Layer::C2, 1, 4000, 15000);
    pad.clearance = 15000;
    pad.net = net;
    b.objects.append(pad);
    LayoutObject track = LayoutObject::makeTrack(10000, Layer::C2);
    track.points = {{100000, -150000}, {100000, -40000}};
    track.clearance = 10000;
    b.objects.append(track);
    VectorPicture v;
    v.layers[Layer::C2 - 1] = true;
    v.colours[Layer::C2 - 1] = Qt::red;
    v.background = Qt::white;
    v.zoom = 0.002;  // 400 pixels
    QImage picture(400, 400, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    {
      QPainter p(&picture);
      paintVectorPicture(p, b, v);
    }
    // 12 units beside the track's centre line: inside its clearance.
    const QColor beside = picture.pixelColor(int((100000 + 12000) * v.zoom), int(80000 * v.zoom));
    EXPECT_EQ(beside == QColor(Qt::red), std::string(net) == "GND") << beside.name().toStdString();
    EXPECT_EQ(picture.pixelColor(int(100000 * v.zoom), int(80000 * v.zoom)).name().toStdString(), "#ff0000");
  }
}

}  // namespace
}  // namespace tracora
