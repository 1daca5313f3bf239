// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/KicadFootprint.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include "import/KicadReading.h"
#include "model/GeometryTransform.h"

namespace tracora {

FootprintImport readKicadFootprint(const QByteArray& text, const FootprintImportOptions& options) {
  FootprintImport result;
  const SParseResult parsed = parseSExpression(text);
  if (!parsed.root) {
    result.error = parsed.error;
    return result;
  }
  const SNode& root = *parsed.root;
  // The newer "footprint" head and the older "module" head are read the same way. Any other head
  // is rejected, with at most 40 characters of it in the message.
  if (root.head() != "footprint" && root.head() != "module") {
    result.error = QStringLiteral("not a KiCad footprint (it starts with \"(%1\")")
                       .arg(QString::fromUtf8(std::string(root.head()).c_str()).left(40));
    return result;
  }
  kicad::ReadState state;
  state.options = options;
  state.clearance = options.defaultClearance;
  if (const std::string* name = root.atomAt(1)) result.name = *name;
  // The out value keeps what it held when the footprint has no such key.
  auto footprintValue = [&](const char* key, double& out) {
    if (const SNode* n = root.child(key)) out = kicad::optionalNumber(*n, 1, 0, state);
  };
  double clearance = 0;
  footprintValue("clearance", clearance);
  // Only a positive clearance replaces the default, after conversion with units and rounding. A
  // zero, negative or missing one keeps options.defaultClearance.
  if (clearance > 0) state.clearance = std::int32_t(std::lround(kicad::units(clearance)));
  footprintValue("solder_mask_margin", state.maskMargin);
  footprintValue("solder_paste_margin", state.pasteMargin);
  footprintValue("solder_paste_ratio", state.pasteRatio);
  bool back = false;
  if (const SNode* layer = root.child("layer"))
    if (const std::string* l = layer->atomAt(1)) back = *l == "B.Cu";

  // In a first pass, every pad goes to notePad before any item is read in the second pass, so what
  // notePad records covers all pads whatever their order in the file. Index 0 is the head and
  // index 1 the name, so both passes start at 2.
  for (size_t i = 2; i < root.children.size(); ++i)
    if (root.children[i].list && root.children[i].head() == "pad") kicad::notePad(root.children[i], state);
  // The loop stops at the first error any reader leaves in state.error. Atoms and heads not listed
  // here are passed over.
  for (size_t i = 2; i < root.children.size() && state.error.isEmpty(); ++i) {
    const SNode& item = root.children[i];
    if (!item.list) continue;
    const std::string_view head = item.head();
    if (head == "pad")
      kicad::readPad(item, state);
    else if (head == "fp_text")
      kicad::readText(item, result.name, state);
    else if (head == "fp_line" || head == "fp_arc" || head == "fp_circle" || head == "fp_poly" ||
             head == "fp_rect" || head == "fp_curve")
      kicad::readDrawing(item, state);
    else if (head == "zone")
      kicad::readFootprintZone(item, state);
    else if (head == "descr" && item.atomAt(1))
      result.description = *item.atomAt(1);
    else if (head == "tags" && item.atomAt(1))
      result.keywords = *item.atomAt(1);
  }
  // On error the partly built objects are dropped, so a damaged file gives only the message.
  if (!state.error.isEmpty()) {
    result.error = state.error;
    return result;
  }
  // These steps run on the complete object list. The labels are added before the back-side turn,
  // so they turn with everything else.
  kicad::loseUnusedPasteWindows(state);
  kicad::clipSilkscreen(state);
  kicad::completeLabels(result.name, state);
  if (back) {
    // KiCad keeps a footprint of the back side mirrored top to bottom; the
    // other side of Tracora is mirrored left to right, which is the same
    // picture turned half round.
    for (LayoutObject& o : state.objects) rotate(o, {0, 0}, 180);
  }
  result.objects = std::move(state.objects);
  result.losses.assign(state.losses.begin(), state.losses.end());
  return result;
}

FootprintImport readKicadFootprintFile(const QString& path, const FootprintImportOptions& options) {
  QFile file(path);
  FootprintImport result;
  // The size is checked before the file is opened. The message gives the limit in whole megabytes,
  // rounded down by integer division.
  if (QFileInfo(path).size() > kMaxSExpressionBytes) {
    result.error = QStringLiteral("the file is larger than %1 MB").arg(kMaxSExpressionBytes / (1024 * 1024));
    return result;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = file.errorString();
    return result;
  }
  FootprintImportOptions withLibrary = options;
  const QString folder = QFileInfo(path).dir().dirName();
  // This applies only when the caller names no library. A folder such as "Resistor_SMD.pretty"
  // then gives "Resistor_SMD", with the dot and suffix chopped off.
  if (withLibrary.library.empty() && folder.endsWith(QLatin1String(".") + QLatin1String(kKicadLibrarySuffix)))
    withLibrary.library = folder.chopped(int(qstrlen(kKicadLibrarySuffix)) + 1).toStdString();
  // At most one byte past the limit is read. Content that grew after the size check therefore
  // reaches the parser still longer than the limit, not cut to it.
  return readKicadFootprint(file.read(kMaxSExpressionBytes + 1), withLibrary);
}

}  // namespace tracora
