// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Expected primitives held against those read from a file, one to one:
// flashes, draws and arcs within 1 µm in place and size, regions with the
// same outline; plane areas by the area of their difference. Whatever is
// left on either side is named with its kind, size and place.

#include <QStringList>
#include <vector>

#include "fab/GerberPrimitives.h"

namespace tracora {

// Units of place and size within which two primitives are the same.
inline constexpr double kMatchTolerance = 10;  // 1 µm
// A plane island may differ from its expectation by less than this, units².
inline constexpr double kAreaTolerance = 1e6;  // 0.01 mm²

struct PrimitiveMismatch {
  QStringList missing;  // expected, not in the file
  QStringList extra;    // in the file, not expected
  bool empty() const { return missing.isEmpty() && extra.isEmpty(); }
};

// Takes the expected primitives one by one, in the order the file should
// hold them, without keeping those found at once.
class PrimitiveMatcher {
 public:
  explicit PrimitiveMatcher(const std::vector<GerberPrimitive>& read);
  void expect(GerberPrimitive&& e);
  PrimitiveMismatch finish();

 private:
  const std::vector<GerberPrimitive>& read_;
  std::vector<char> used_;
  std::vector<GerberPrimitive> left_, areas_;
  size_t next_ = 0;
};

PrimitiveMismatch matchPrimitives(const std::vector<GerberPrimitive>& expected,
                                  const std::vector<GerberPrimitive>& read);

// "flash R 0.600 x 0.500 mm at (10.000, 20.000)"
QString describePrimitive(const GerberPrimitive& p);
// "(10.000, 20.000)" in mm from output units
QString placeText(PointD p);

}  // namespace tracora
