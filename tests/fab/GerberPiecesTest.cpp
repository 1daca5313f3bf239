// SPDX-License-Identifier: GPL-3.0-or-later
// A big Gerber file is read in pieces on every core; what comes out must be
// what one reader gives, primitive for primitive, whatever the text before
// a piece left behind.
#include <gtest/gtest.h>

#include <cstring>

#include "fab/FabricationPackage.h"
#include "fab/GerberPrimitives.h"
#include "generator/BoardGenerator.h"

namespace tracora {
namespace {

bool sameNumber(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool identical(PointD a, PointD b) { return sameNumber(a.x, b.x) && sameNumber(a.y, b.y); }

// Empty when equal, else the first difference.
std::string difference(const GerberPrimitives& one, const GerberPrimitives& pieces) {
  if (one.error != pieces.error) return "error \"" + one.error.toStdString() + "\" / \"" + pieces.error.toStdString() + "\"";
  if (one.primitives.size() != pieces.primitives.size())
    return "count " + std::to_string(one.primitives.size()) + " / " + std::to_string(pieces.primitives.size());
  for (size_t k = 0; k < one.primitives.size(); ++k) {
    const GerberPrimitive &p = one.primitives[k], &q = pieces.primitives[k];
    bool same = p.kind == q.kind && p.clear == q.clear && p.shape == q.shape && sameNumber(p.sizeX, q.sizeX) &&
                sameNumber(p.sizeY, q.sizeY) && identical(p.a, q.a) && identical(p.b, q.b) && identical(p.c, q.c) &&
                p.contour.size() == q.contour.size();
    for (size_t j = 0; same && j < p.contour.size(); ++j) same = identical(p.contour[j], q.contour[j]);
    if (!same) return "primitive " + std::to_string(k);
  }
  return {};
}

void expectSameInPieces(const QByteArray& bytes, const std::string& what) {
  const GerberPrimitives one = readGerberPrimitivesInPieces(bytes, 1, 1);
  for (size_t pieces : {2, 3, 5, 9})
    for (unsigned jobs : {1u, 2u})
      EXPECT_EQ(difference(one, readGerberPrimitivesInPieces(bytes, pieces, jobs)), "")
          << what << " in " << pieces << " pieces on " << jobs << " threads";
}

// Arcs drawn clockwise after one G02 far back: no piece sees the mode
// switched, and the aperture selections between them are the only places
// a piece may start.
QByteArray clockwiseArcs(int count) {
  QByteArray f = "%FSLAX44Y44*%\n%MOMM*%\n%ADD10C,0.200*%\n%ADD11C,0.300*%\nG01*\nX0Y0D02*\nG75*\nG02*\n";
  for (int k = 0; k < count; ++k) {
    const QByteArray x = QByteArray::number(k * 1000);
    f += "G54D1" + QByteArray::number(k % 2) + "*\nX" + x + "Y0D02*\nX" + QByteArray::number(k * 1000 + 500) +
         "Y0I250J0D01*\n";
  }
  return f + "M02*\n";
}

TEST(GerberPieces, ReadAsOneReaderReadsTheWholeFile) {
  Board b;
  gen::generateBoard(b, 600, 11, true);
  b.header.groundPlane[Layer::C1 - 1] = 1;
  b.header.groundPlane[Layer::C2 - 1] = 1;
  const FabricationPackage p = buildFabricationPackage(b, FabricationRequest{});
  ASSERT_TRUE(p.ok());
  for (const FabFile& f : p.files) {
    if (f.kind != FabFileKind::Gerber) continue;
    expectSameInPieces(f.bytes, f.name.toStdString());
    // Broken in its middle: the error and everything before it, as one reader has them.
    QByteArray broken = f.bytes;
    const qsizetype middle = broken.indexOf("\nX", broken.size() / 2);
    if (middle < 0) continue;
    expectSameInPieces(QByteArray(broken).insert(middle + 1, "Q1*\n"), f.name.toStdString() + " with a bad code");
    // Clear polarity from the middle on, an aperture defined late, the file cut short.
    expectSameInPieces(QByteArray(broken).insert(middle + 1, "%LPC*%\n"), f.name.toStdString() + " turned clear");
    expectSameInPieces(QByteArray(broken).insert(middle + 1, "%ADD10C,0.777*%\n"), f.name.toStdString() + " with D10 again");
    expectSameInPieces(broken.left(broken.size() * 2 / 3), f.name.toStdString() + " cut short");
  }
  const QByteArray arcs = clockwiseArcs(2000);
  ASSERT_TRUE(readGerberPrimitivesInPieces(arcs, 1, 1).ok());
  EXPECT_EQ(readGerberPrimitivesInPieces(arcs, 1, 1).primitives[0].kind, PrimitiveKind::Arc);
  expectSameInPieces(arcs, "clockwise arcs");
}

// An error stops the reading where it stands, in one piece or many: the
// file is not read on past it.
TEST(GerberPieces, ErrorStopsTheReading) {
  const QByteArray f = "%FSLAX44Y44*%\n%MOMM*%\n%ADD10C,1.000*%\nD10*\nX0Y0D03*\nQ5*\nX10000Y0D03*\nM02*\n";
  const GerberPrimitives r = readGerberPrimitives(f);
  EXPECT_EQ(r.error, "unknown code 'Q'");
  EXPECT_EQ(r.primitives.size(), 1u);
}

}  // namespace
}  // namespace tracora
