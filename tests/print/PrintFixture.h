// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Boards and external readers for the picture, print and component tests.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "model/Board.h"
#include "model/PadShape.h"

namespace tracora::test {

inline Board printBoard(std::int32_t width = 400000, std::int32_t height = 300000) {
  // With origin (0, -height) the board spans y from -height up to 0, which is why every helper
  // places objects at negative y; 400000 x 300000 units is 40 x 30 mm.
  Board b("test", BoardHeader::forSize(width, height));
  b.header.originX = 0;
  b.header.originY = -height;
  // Visibility is on for the first four layers and the seventh.
  b.header.layerVisible = {1, 1, 1, 1, 0, 0, 1};
  return b;
}

inline LayoutObject& track(Board& b, std::initializer_list<PointF> points, std::int32_t width,
                           std::uint8_t layer = Layer::C1) {
  // Points are added one at a time through addPoint; the reference returned lets a test set
  // clearance or net afterwards.
  LayoutObject t = LayoutObject::makeTrack(width, layer);
  for (PointF p : points) t.addPoint(p);
  return b.objects.append(std::move(t));
}

inline LayoutObject& pad(Board& b, float x, float y, float drillRadius, float outerRadius,
                         std::uint8_t layer = Layer::C1) {
  return b.objects.append(LayoutObject::makePad({x, y}, layer, 1, drillRadius, outerRadius));
}

// A board with copper on both sides, silkscreen and outline: 40 x 30 mm.
inline Board sampleBoard() {
  Board b = printBoard();
  // An L-shaped top copper track, a bottom copper track, a silkscreen track, a pad on each copper
  // side, an SMD pad, and a 2000 wide outline running along the board's edges.
  track(b, {{20000, -50000}, {300000, -50000}, {300000, -150000}}, 20000, Layer::C1);
  track(b, {{50000, -250000}, {350000, -250000}}, 30000, Layer::C2);
  track(b, {{50000, -100000}, {150000, -100000}}, 12000, Layer::S1);
  pad(b, 100000, -180000, 4000, 15000, Layer::C1);
  pad(b, 200000, -180000, 6000, 20000, Layer::C2);
  b.objects.append(LayoutObject::makeSmd({300000, -220000}, 40000, Layer::C1, 30000));
  track(b, {{0, 0}, {400000, 0}, {400000, -300000}, {0, -300000}, {0, 0}}, 2000, Layer::O);
  return b;
}

struct ToolResult {
  // Stays -1 when the program fails to start within 10 s or does not exit normally.
  int exitCode = -1;
  QByteArray out;
  QByteArray err;
};

inline ToolResult runTool(const QString& program, const QStringList& args, const QByteArray& input = {}) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(10000)) return {-1, {}, "could not start " + program.toUtf8()};
  // Closing the write channel afterwards gives the tool end of input, which a script reading stdin
  // to the end waits for.
  if (!input.isEmpty()) p.write(input);
  p.closeWriteChannel();
  p.waitForFinished(120000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
          p.readAllStandardError()};
}

// Runs a Python script under Debian's Python (where PIL lives); a missing
// reader fails the test.
inline ToolResult python(const QString& script, const QStringList& args = {}) {
  // Arguments after the -c script reach the script as sys.argv[1:]; there is no stdin input, so
  // readWithPil calls runTool directly.
  return runTool(QStringLiteral(TRACORA_SYSTEM_PYTHON), QStringList{QStringLiteral("-c"), script} + args);
}

}  // namespace tracora::test
