// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/ExcellonWriter.h"

#include <string>

#include "io/AtomicFileWrite.h"
#include "cam/OutputFrame.h"

namespace tracora {
namespace {

void line(std::string& out, std::string_view text) {
  out.append(text);
  out.append("\r\n");
}

std::string toolNumber(size_t k) {
  std::string n = std::to_string(k);
  return "T" + (n.size() < 2 ? "0" + n : n);
}

const char* formatComment(DrillUnit u) {
  switch (u) {
    case DrillUnit::Mm32: return "; Format: 3.2 (000.00)";
    case DrillUnit::Mm33: return "; Format: 3.3 (000.000)";
    default: return "; Format: 2.4 (00.0000)";
  }
}

// The digit split as a declaration most readers take it from.
const char* fileFormatLine(DrillUnit u) {
  switch (u) {
    case DrillUnit::Mm32: return ";FILE_FORMAT=3:2";
    case DrillUnit::Mm33: return ";FILE_FORMAT=3:3";
    default: return ";FILE_FORMAT=2:4";
  }
}

// The unit line with the zero mode and, in mm, the digit pattern. TZ: the
// trailing zeros are kept and the leading ones left out; LZ: the other way
// round. An inch line takes no pattern: gerbv knows none after INCH (it
// calls the comma an undefined code); the ;FILE_FORMAT line declares it.
std::string unitLine(const DrillNumberFormat& f) {
  const std::string zeros = f.deleteLeadingZeros ? ",TZ" : ",LZ";
  switch (f.unit) {
    case DrillUnit::Mm32: return "METRIC" + zeros + ",000.00";
    case DrillUnit::Mm33: return "METRIC" + zeros + ",000.000";
    default: return "INCH" + zeros;
  }
}

}  // namespace

ExcellonOutput excellonText(const Board& board, const ExcellonOptions& o, bool useOrigin, ObjectSpan span) {
  const DrillList drills = collectDrills(
      board, DrillQuery{o.simpleHoles, o.vias, false, DrillRounding::Exact, false, o.plating, o.drilledSlots});
  const bool inch = o.format.unit == DrillUnit::Inch24;
  const OutputFrame frame =
      OutputFrame::forBoard(board.header, useOrigin, o.side == DrillSide::BottomGerber);

  std::string out;
  out.reserve(64 + holeCount(drills) * 24);
  if (!o.suppressComments) {
    line(out, "; Drill file");
    line(out, formatComment(o.format.unit));
  }
  line(out, "M48");
  for (const std::string& a : o.attributeComments) line(out, a);
  // Without the digit split a reader guesses it, and a 3.2 coordinate read
  // as 3.3 lands ten times too close. So it is declared whatever the
  // switches; "Suppress comments" leaves out only the descriptive lines.
  // Its place matters to gerbv: after M71/M72, which reset the split, but
  // before METRIC/INCH, since read after an LZ line its decimals would be
  // taken for integer digits.
  if (o.m71Units) {
    line(out, inch ? "M72" : "M71");
    line(out, fileFormatLine(o.format.unit));
  } else {
    line(out, fileFormatLine(o.format.unit));
    line(out, unitLine(o.format));
  }
  for (size_t k = 0; k < drills.size(); ++k)
    line(out, toolNumber(k + 1) + "C" + toolDiameterText(drills[k].diameter, o.format.unit));
  line(out, "%");
  line(out, "G05");
  if (!o.suppressG90) line(out, "G90");

  ExcellonOutput result;
  auto coordinates = [&](PointF p) -> std::optional<std::string> {
    std::int64_t x = frame.x(p.x);
    if (o.side == DrillSide::BottomHpgl) x = (span.right + frame.offsetX()) - x + (span.left + frame.offsetX());
    const std::int64_t y = frame.y(p.y);
    const auto xs = formatDrillNumber(x, o.format);
    const auto ys = formatDrillNumber(y, o.format);
    if (!xs || !ys) {
      result.holeOutOfRange = std::pair{double(x) / 10000.0, double(y) / 10000.0};
      return std::nullopt;
    }
    return "X" + *xs + "Y" + *ys;
  };
  for (size_t k = 0; k < drills.size(); ++k) {
    line(out, toolNumber(k + 1));
    for (const DrillHole& h : drills[k].holes) {
      const auto at = coordinates(h.centre);
      if (!at) return result;
      line(out, *at);
    }
    for (const DrillSlot& s : drills[k].drilledSlots) {
      // A drilled slot: the first hit, G85, the last hit.
      const auto from = coordinates(s.start), to = coordinates(s.end);
      if (!from || !to) return result;
      line(out, *from + "G85" + *to);
    }
  }
  line(out, "M30");
  result.text = QByteArray::fromStdString(out);
  return result;
}

QString ExcellonOutput::error(Language language) const {
  if (!holeOutOfRange) return {};
  return tracora::text(TextId::DrillCoordinateOutOfRange, language)
      .arg(holeOutOfRange->first, 0, 'f', 4)
      .arg(holeOutOfRange->second, 0, 'f', 4);
}

bool writeDrillFile(const QString& path, const Board& board, const ExcellonOptions& options, bool useOrigin,
                    ObjectSpan span, QString* error, Language language) {
  ExcellonOutput drill = excellonText(board, options, useOrigin, span);
  if (!drill.ok()) {
    if (error) *error = drill.error(language);
    return false;
  }
  return writeFileAtomically(path, drill.text, error);
}

}  // namespace tracora
