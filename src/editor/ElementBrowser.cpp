// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ElementBrowser.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <cmath>
#include <optional>

#include "model/Ansi.h"
#include "model/PadShape.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

bool passes(int layer, BrowserLayers filter) {
  switch (filter) {
    case BrowserLayers::Copper: return isCopperLayer(layer);
    case BrowserLayers::SilkscreenAndOutline: return layer == Layer::S1 || layer == Layer::S2 || layer == Layer::O;
    // Any filter value other than the two named ones accepts every valid layer.
    default: return isValidLayer(layer);
  }
}

QString length(std::int64_t units, bool mil) {
  // 10000 units print as 1.00 mm and 254 units as 1.0 mil.
  return mil ? QString::number(units / 254.0, 'f', 1) : QString::number(units / 10000.0, 'f', 2);
}
QString unit(bool mil) { return mil ? QStringLiteral(" mil") : QStringLiteral(" mm"); }

QString withCount(const QString& caption, size_t count) {
  return caption + QStringLiteral("   x ") + QString::number(count);
}

struct Key {
  // k2 is used only by SMD sizes; every other key leaves it 0, so the map compares k1 alone.
  std::int64_t k1 = 0, k2 = 0;
  bool operator==(const Key&) const = default;
};

}  // namespace

QString padShapeName(int shape, Language language) {
  switch (shape) {
    case 1: return textIn(language, "Rund", "Round", "Rond");
    case 2: return textIn(language, "Achteck", "Octagon", "Octogone");
    case 3: return textIn(language, "Quadrat", "Square", "Carré");
    case 4: return textIn(language, "Abgerundet-horizontal", "Rounded-horizontal", "Arrondi-horizontal");
    case 5: return textIn(language, "Achteck-horizontal", "Octagon-horizontal", "Octogone-horizontal");
    case 6: return textIn(language, "Rechteck-horizontal", "Rectangle-horizontal", "Rectangle-horizontal");
    case 7: return textIn(language, "Abgerundet-vertikal", "Rounded-vertical", "Arrondi-vertical");
    case 8: return textIn(language, "Achteck-vertikal", "Octagon-vertical", "Octogone-vertical");
    case 9: return textIn(language, "Rechteck-vertikal", "Rectangle-vertical", "Rectangle-vertical");
    // Shape values outside 1..9 print as their number.
    default: return QString::number(shape);
  }
}

QStringList browserTypeNames(Language l) {
  return {textIn(l, "Alle Pads", "All Pads", "Toutes les pastilles"), textIn(l, "Vias", "Vias", "Vias"),
          textIn(l, "SMD-Pads", "SMD-Pads", "Pastilles CMS"), textIn(l, "Leiterbahnen", "Tracks", "Pistes"),
          textIn(l, "Beschriftungen", "Text labels", "Textes")};
}

QStringList browserSortingNames(BrowserType type, Language l) {
  switch (type) {
    case BrowserType::AllPads:
    case BrowserType::Vias:
      return {textIn(l, "Bohrungen", "Drillings", "Perçages"), textIn(l, "Restring", "Annular ring size", "Couronne"),
              textIn(l, "Größe", "Size", "Taille"), textIn(l, "Form", "Form", "Forme")};
    case BrowserType::SmdPads: return {textIn(l, "Größe", "Size", "Taille")};
    case BrowserType::Tracks: return {textIn(l, "Breite", "Width", "Largeur")};
    case BrowserType::Texts:
      return {textIn(l, "Höhe", "Height", "Hauteur"), textIn(l, "Strichstärke", "Thickness", "Épaisseur"),
              textIn(l, "Text", "String", "Chaîne")};
  }
  return {};
}

QStringList browserLayerNames(Language l) {
  return {textIn(l, "Nur Kupfer", "Only copper", "Seulement cuivre"),
          textIn(l, "Nur Bestückung / Kontur", "Only silkscreen / outline", "Seulement sérigraphie / contour"),
          textIn(l, "Alle Layer", "All layer", "Toutes les couches")};
}

std::vector<BrowserGroup> browseElements(const ObjectList& list, BrowserType type, int sorting, BrowserLayers layers,
                                         bool mil, Language language) {
  const std::int64_t step = mil ? 10 : 100;
  // Values round to steps of 100 units in mm or 10 in mil. For example 2 × 1234 = 2468 rounds to
  // 2500, captioned 0.25 mm.
  auto rounded = [step](double units) { return roundToInt64(units / double(step)) * step; };
  const bool byShape = (type == BrowserType::AllPads || type == BrowserType::Vias) && sorting == 3;
  const bool byString = type == BrowserType::Texts && sorting == 2;

  std::vector<Key> keys;  // in order of discovery
  std::vector<std::vector<ObjectId>> members;
  std::vector<QString> strings;
  // The map finds a key's group; keys and members stay in discovery order, so equal sort keys keep
  // that order.
  std::map<std::pair<std::int64_t, std::int64_t>, size_t> keyIndex;
  QHash<QString, size_t> stringIndex;
  auto add = [&](Key key, ObjectId id) {
    const auto [it, fresh] = keyIndex.try_emplace({key.k1, key.k2}, keys.size());
    if (fresh) {
      keys.push_back(key);
      members.push_back({id});
    } else {
      members[it->second].push_back(id);
    }
  };
  auto addString = [&](const QString& s, ObjectId id) {
    // Texts that differ only in letter case share one entry (its spelling
    // is the first met); every one of them is listed under it.
    const QString folded = s.toCaseFolded();
    if (const auto it = stringIndex.constFind(folded); it != stringIndex.cend()) {
      members[*it].push_back(id);
      return;
    }
    stringIndex.insert(folded, strings.size());
    strings.push_back(s);
    members.push_back({id});
  };

  for (const LayoutObject& o : list) {
    // Layer filtering and hidden component texts apply to every browser type.
    if (!passes(o.layer, layers) || o.isHiddenComponentText()) continue;
    std::optional<Key> key;
    switch (type) {
      case BrowserType::Vias:
        // A via falls through to the pad handling and must also be of kind Pad.
        if (!o.isVia()) break;
        [[fallthrough]];
      case BrowserType::AllPads:
        if (o.type != Kind::Pad) break;
        switch (sorting) {
          case 0: key = Key{rounded(2.0 * o.size2)}; break;
          case 1: key = Key{rounded(double(o.size1) - o.size2)}; break;
          case 2: key = Key{rounded(2.0 * o.size1)}; break;
          // The form is turned by the pad's rotation, so rotated pads group by how they look.
          default: key = Key{orientedForm(o.form, padRotation(o))}; break;  // as seen
        }
        break;
      case BrowserType::SmdPads:
        if (o.type == Kind::Smd)
          key = Key{rounded(std::min(o.size1, o.size2)), rounded(std::max(o.size1, o.size2))};
        break;
      case BrowserType::Tracks:
        if (o.type == Kind::Track) key = Key{rounded(o.width)};
        // Circles share the track list, keyed by size1 minus size2.
        if (o.type == Kind::Circle) key = Key{rounded(double(o.size1) - o.size2)};
        break;
      case BrowserType::Texts:
        if (o.type != Kind::Text) break;
        if (sorting == 0) key = Key{rounded(o.size1)};
        // In thickness sorting, texts without strokes get no key and appear in no group.
        if (sorting == 1 && !o.strokes.empty()) key = Key{rounded(o.strokes.front().width)};
        // String sorting bypasses the key map, so key stays empty for these texts.
        if (byString) addString(fromAnsi(o.text), o.id());
        break;
    }
    if (key) add(*key, o.id());
  }

  std::vector<BrowserGroup> groups;
  if (byString) {
    std::vector<size_t> order(strings.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The comparison ignores case, and the stable sort keeps discovery order on ties.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return strings[a].compare(strings[b], Qt::CaseInsensitive) < 0;
    });
    for (size_t i : order)
      groups.push_back({withCount(QLatin1Char('"') + strings[i] + QLatin1Char('"'), members[i].size()), members[i]});
    return groups;
  }
  std::vector<size_t> order(keys.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Only k1 is compared; SMD groups with equal k1 stay in discovery order, whatever their k2.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a].k1 < keys[b].k1; });
  for (size_t i : order) {
    QString caption;
    if (byShape)
      caption = padShapeName(int(keys[i].k1), language);
    else if (type == BrowserType::SmdPads)
      caption = length(keys[i].k1, mil) + QStringLiteral(" x ") + length(keys[i].k2, mil) + unit(mil);
    else
      caption = length(keys[i].k1, mil) + unit(mil);
    groups.push_back({withCount(caption, members[i].size()), members[i]});
  }
  return groups;
}

QString browserCount(size_t count, Language l) {
  // Only exactly 1 takes the singular; 0 takes the plural.
  return QString::number(count) +
         (count == 1 ? textIn(l, " Element", " Element", " Elément") : textIn(l, " Elemente", " Elements", " Eléments"));
}

int autoZoomPercent(int position) {
  // Position 1 gives 92 - 90 = 2, 5 gives 92 - round(70.03) = 22, and 10 gives 92.
  position = std::clamp(position, 1, 10);
  return 92 - int(roundHalfEven(std::log10(11.0 - position) * 90));
}

}  // namespace tracora
