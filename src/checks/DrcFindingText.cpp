// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrcFindingText.h"

#include <QStringList>
#include <cmath>

#include "DrcFindingKinds.h"
#include "model/Ansi.h"

namespace tracora {
namespace {

// What a measuring check measured, said before the value.
QString measuredRule(TextId message, Language l) {
  // Finds the kind's row and uses its German, English or French rule words; a text with no row, or
  // a row without rule words, falls back to the finding's full text.
  const DrcFindingKind* kind = drcFindingKind(message);
  if (!kind || !kind->rule[0]) return text(message, l);
  return textIn(l, kind->rule[0], kind->rule[1], kind->rule[2]);
}

// Kinds without a word of their own, and every kind the switch does not list, are called
// "element".
QString kindWord(const LayoutObject& o, Language l) {
  switch (o.type) {
    case Kind::Pad:
      // A component's plated pad is its pad, not a via.
      return o.isVia() && !o.component ? textIn(l, "Durchkontaktierung", "via", "via")
                                       : textIn(l, "Pad", "pad", "pastille");
    case Kind::Smd: return textIn(l, "SMD-Pad", "SMD pad", "pastille CMS");
    case Kind::Track: return textIn(l, "Leiterbahn", "track", "piste");
    case Kind::Zone: return textIn(l, "Fläche", "zone", "zone");
    case Kind::Circle: return textIn(l, "Kreis", "circle", "cercle");
    case Kind::Text:
      return o.isComponentText() ? textIn(l, "Beschriftung", "label", "étiquette") : textIn(l, "Text", "text", "texte");
    default: return textIn(l, "Element", "element", "élément");
  }
}

}  // namespace

// Assignment overwrites, so when a component has several ID texts, the one latest in board order
// wins; component 0 counts as none and is skipped.
DrcFindingText::DrcFindingText(const Board& board, Language language, bool mil)
    : board_(board), language_(language), mil_(mil) {
  // The last ID text of a component names it, as everywhere else.
  for (const LayoutObject& o : board.objects)
    if (o.component && o.isIdText()) ids_[o.component] = o.text;
}

QString DrcFindingText::length(double units, double other) const {
  const double scale = mil_ ? kUnitsPerMil : kUnitsPerMm;
  int decimals = mil_ ? 1 : 2;
  const int most = mil_ ? 3 : 4;
  auto shown = [&](double v, int d) { return QString::number(v / scale, 'f', d); };
  while (decimals < most && shown(units, decimals) == shown(other, decimals)) ++decimals;
  QString s = shown(units, decimals);
  // Every language but English shows a decimal comma.
  if (language_ != Language::English) s.replace(QLatin1Char('.'), QLatin1Char(','));
  return s + (mil_ ? QStringLiteral(" mil") : QStringLiteral(" mm"));
}

QString DrcFindingText::objectName(const LayoutObject& o) const {
  QString s = kindWord(o, language_);
  // A text object is named by its text and every other object by its name.
  const std::string& own = o.type == Kind::Text ? o.text : o.name;
  if (!own.empty()) s += QLatin1Char(' ') + fromAnsi(own);
  const auto id = o.component ? ids_.find(o.component) : ids_.end();
  // The component's ID is added when there is one; the position is used only when the object has
  // neither its own name nor a component ID.
  if (id != ids_.end() && !id->second.empty()) {
    s += QLatin1Char(' ') + textIn(language_, "von", "of", "de") + QLatin1Char(' ') + fromAnsi(id->second);
  } else if (own.empty()) {
    const BoardHeader& h = board_.header;
    const double scale = mil_ ? kUnitsPerMil : kUnitsPerMm;
    // Tracks and zones lie where their points are; the rest at their position.
    const bool byPoints = (o.type == Kind::Track || o.type == Kind::Zone) && !o.points.empty();
    const PointF p = byPoints ? o.points.front() : PointF{o.x, o.y};
    // Coordinates are measured from the board's origin, with 3 decimals in mm and 1 in mil.
    QString at = QStringLiteral("(%1; %2)")
                     .arg((double(p.x) - h.originX) / scale, 0, 'f', mil_ ? 1 : 3)
                     .arg((double(p.y) - h.originY) / scale, 0, 'f', mil_ ? 1 : 3);
    if (language_ != Language::English) at.replace(QLatin1Char('.'), QLatin1Char(','));
    s += QLatin1Char(' ') + textIn(language_, "bei", "at", "à") + QLatin1Char(' ') + at;
  }
  // The netlist's net, so an open connection or a short names its nets.
  if (!o.net.empty()) s += QStringLiteral(" [%1]").arg(QString::fromStdString(o.net));
  return s;
}

QString DrcFindingText::text(const DrcEntry& e) const {
  QString head;
  if (e.measured) {
    // Only a drill that is too big lies above its limit, so only that kind gets ">".
    const bool above = e.message == TextId::DrcDrillTooBig;
    head = QStringLiteral("%1 %2 %3 %4")
               .arg(measuredRule(e.message, language_), length(*e.measured, e.limit),
                    above ? QStringLiteral(">") : QStringLiteral("<"), length(e.limit, *e.measured));
  } else {
    head = tracora::text(e.message, language_);
  }
  QStringList names;
  for (ObjectId id : e.objects)
    if (const LayoutObject* o = board_.objects.find(id)) names << objectName(*o);
  if (names.isEmpty()) return head;
  return head + QStringLiteral(": ") + names.join(QStringLiteral(" – "));
}

QString drcNoFindingsText(Language language) {
  return textIn(language, "Keine Befunde", "No findings", "Aucune anomalie");
}

}  // namespace tracora
