// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExchange.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

#include "io/SlotBlock.h"
#include "model/GeometryTransform.h"
#include "model/PadShape.h"
#include "model/Rounding.h"
#include "model/TextStrokes.h"

namespace tracora {
namespace {

// --- writing ---

QByteArray num(double v) { return QByteArray::number(qlonglong(roundToInt64(v))); }
// Positions are written as x/y with y negated, so PointF{100, 200} becomes "100/-200"; pointValue
// negates y back on reading.
QByteArray point(PointF p) { return num(p.x) + '/' + num(-double(p.y)); }
// Wraps a text in bars and puts a backslash before each bar or backslash inside it, so "a|b"
// becomes "|a\|b|"; the reader undoes exactly these two escapes.
QByteArray quoted(const std::string& s) {
  QByteArray out = "|";
  for (char c : s) {
    if (c == '|' || c == '\\') out += '\\';
    out += c;
  }
  return out + '|';
}

// Writes the exchange text for the chosen objects: loose objects first, then groups from the
// outermost in, then components, with each object written once.
class Writer {
 public:
  // chosen_ holds the indices to write, in list order; written_ flags each index once it is
  // written or given up, so no object is written twice.
  Writer(const ObjectList& list, bool selectedOnly) : list_(list) {
    for (size_t k = 0; k < list.size(); ++k)
      if (!selectedOnly || list[k].selected) chosen_.push_back(k);
    written_.assign(list.size(), 0);
  }

  QByteArray run() {
    // Pad ids count the connected pads in the order they are written, so
    // that writing what was read gives the same text.
    pass();
    // The first pass only records the write order in order_. padId_ is still empty during that
    // pass, so no PAD_ID or CON parameters are written.
    std::vector<size_t> order = std::move(order_);
    padId_.assign(list_.size(), 0);
    long next = 0;
    for (size_t k : order)
      if (list_[k].isPadLike() && !list_[k].connections.empty()) padId_[k] = ++next;
    written_.assign(list_.size(), 0);
    out_.clear();
    return pass();
  }

 private:
  // Each of the three loops skips objects already written, so an object reached through its group
  // is not written again as part of its component.
  QByteArray pass() {
    for (size_t k : chosen_) {
      const LayoutObject& o = list_[k];
      if (o.groups.empty() && o.component == 0) object(k);
    }
    for (size_t k : chosen_)
      if (!written_[k] && !list_[k].groups.empty()) group(list_[k].groups.back());
    for (size_t k : chosen_)
      if (!written_[k] && list_[k].component != 0) component(list_[k].component);
    return out_;
  }

  // Each depth level indents by three spaces, and every line ends in CR LF.
  void line(const QByteArray& s) { out_ += QByteArray(3 * depth_, ' ') + s + "\r\n"; }

  // Writes group g and, nested inside it, every unwritten object that belongs to g. groups lists
  // an object's groups from innermost to outermost, so *(it - 1) is the next group inward and is
  // written as a nested GROUP block.
  void group(std::int32_t g) {
    line("GROUP;");
    ++depth_;
    for (size_t k : chosen_) {
      if (written_[k]) continue;
      const LayoutObject& o = list_[k];
      const auto it = std::find(o.groups.begin(), o.groups.end(), g);
      if (it == o.groups.end()) continue;
      if (it != o.groups.begin())
        group(*(it - 1));
      else if (o.component != 0)
        component(o.component);
      else
        object(k);
    }
    --depth_;
    line("END_GROUP;");
  }

  // Writes component c around its unwritten objects. The component's data comes from its ID text;
  // if several ID texts are chosen, the last one is used.
  void component(std::uint16_t c) {
    const LayoutObject* id = nullptr;
    for (size_t k : chosen_)
      if (list_[k].component == c && list_[k].isIdText()) id = &list_[k];
    if (!id) {  // not written; marked so that it is not tried again
      for (size_t k : chosen_)
        if (list_[k].component == c) written_[k] = 1;
      return;
    }
    QByteArray s = "BEGIN_COMPONENT";
    if (id->hasComponentData()) {
      const ComponentData& d = id->componentData();
      if (!d.comment.empty()) s += ",COMMENT=" + quoted(d.comment);
      if (d.usePickPlace) {
        s += ",USE_PICKPLACE=true";
        if (!d.package.empty()) s += ",PACKAGE=" + quoted(d.package);
        // The pick-and-place rotation is written only when it rounds to a nonzero whole number.
        if (roundToInt64(d.pnpRotation) != 0) s += ",ROTATION=" + num(d.pnpRotation);
      }
    }
    line(s + ';');
    ++depth_;
    for (size_t k : chosen_)
      if (!written_[k] && list_[k].component == c) object(k);
    --depth_;
    line("END_COMPONENT;");
  }

  // Every object passed here is marked written and added to the write order, even one of a kind
  // that produces no line.
  void object(size_t k) {
    written_[k] = 1;
    order_.push_back(k);
    const LayoutObject& o = list_[k];
    QByteArray s;
    // The lambda adds the layer, the clearance when it differs from kDefaultClearance, and, where
    // the kind allows it, the cutout flag.
    auto common = [&](bool cutout) {
      s += ",LAYER=" + num(o.layer);
      if (o.clearance != kDefaultClearance) s += ",CLEAR=" + num(o.clearance);
      if (cutout && o.cutout) s += ",CUTOUT=true";
    };
    // Vertices are written as P0, P1, … in order; the reader stops at the first missing number.
    auto points = [&] {
      for (size_t i = 0; i < o.points.size(); ++i) s += ",P" + QByteArray::number(qulonglong(i)) + '=' + point(o.points[i]);
    };
    switch (o.type) {
      case Kind::Track:
        s = "TRACK";
        common(true);
        if (o.solderMask) s += ",SOLDERMASK=true";
        s += ",WIDTH=" + num(o.width);
        if (o.hasFlatStart()) s += ",FLATSTART=true";
        if (o.hasFlatEnd()) s += ",FLATEND=true";
        points();
        break;
      case Kind::Zone:
        s = "ZONE";
        common(true);
        if (o.solderMask) s += ",SOLDERMASK=true";
        s += ",WIDTH=" + num(o.width);
        if (o.hatched()) s += ",HATCH=true";
        if (!o.hatchAuto) s += ",HATCH_AUTO=false";
        // The reader keeps HATCH in thermal and HATCH_WIDTH in spokePercent.
        if (o.hatched() && !o.hatchAuto) s += ",HATCH_WIDTH=" + num(o.hatchGrid());
        points();
        break;
      case Kind::Pad:
      case Kind::Smd: {
        const bool pad = o.type == Kind::Pad;
        s = pad ? "PAD" : "SMDPAD";
        common(false);
        if (!o.solderMask) s += ",SOLDERMASK=false";
        s += ",POS=" + point({o.x, o.y});
        if (pad) {
          // SIZE and DRILL are twice the stored values, and the reader halves them again. A stored
          // size1 of 1000 is written as SIZE=2000.
          s += ",FORM=" + num(o.form) + ",SIZE=" + num(2.0 * o.size1) + ",DRILL=" + num(2.0 * o.size2);
          // From the centre to one end of the slot's centre line, as the pad lies.
          if (o.hasSlot()) s += ",SLOT=" + point(o.slot);
          if (o.via) s += ",VIA=true";
        } else {
          s += ",SIZE_X=" + num(o.size1) + ",SIZE_Y=" + num(o.size2);
        }
        // The rotation is written in hundredths of a degree, and only when that rounds to nonzero,
        // so 45 degrees becomes ROTATION=4500.
        const double rot = pad ? padRotation(o) : smdRotation(o);
        if (roundToInt64(rot * 100) != 0) s += ",ROTATION=" + num(rot * 100);
        if (o.thermal) {
          s += ",THERMAL=true";
          if (pad) s += ",THERMAL_TRACKS_INDIVIDUAL=" + QByteArray(o.option ? "true" : "false");
          s += ",THERMAL_TRACKS=" + num(o.spokes) + ",THERMAL_TRACKS_WIDTH=" + num(o.spokePercent);
        }
        // CON parameters are numbered consecutively and name only connected objects that are found
        // in the list and have an id. Connections to anything else are left out without a gap in
        // the numbering.
        if (!o.connections.empty() && !padId_.empty()) {
          s += ",PAD_ID=" + num(double(padId_[k]));
          int n = 0;
          for (ObjectId id : o.connections) {
            const long at = list_.indexOf(id);
            if (at >= 0 && padId_[size_t(at)] > 0)
              s += ",CON" + QByteArray::number(n++) + '=' + num(double(padId_[size_t(at)]));
          }
        }
        break;
      }
      case Kind::Circle:
        s = "CIRCLE";
        common(true);
        if (o.solderMask) s += ",SOLDERMASK=true";
        s += ",CENTER=" + point({o.x, o.y});
        // size1 and size2 are the outer and inner radii, and the line's centre radius and width
        // come from them. For size1=1000 and size2=800, WIDTH=200 and RADIUS=900; the reader
        // rebuilds 900 ± 100.
        s += ",RADIUS=" + num(o.size1 - (double(o.size1) - o.size2) / 2) + ",WIDTH=" + num(double(o.size1) - o.size2);
        if (o.startAngle() != 0) s += ",START=" + num(o.startAngle());
        if (o.stopAngle() != 0) s += ",STOP=" + num(o.stopAngle());
        if (o.filled()) s += ",FILL=true";
        break;
      case Kind::Text:
        s = o.isIdText() ? "ID_TEXT" : o.isValueText() ? "VALUE_TEXT" : "TEXT";
        if (o.isHiddenComponentText()) s += ",VISIBLE=false";
        common(true);
        if (o.solderMask) s += ",SOLDERMASK=true";
        s += ",POS=" + point({o.x, o.y}) + ",HEIGHT=" + num(o.size1);
        if (roundToInt64(o.size2) != 1) s += ",THICKNESS=" + num(o.size2);
        if (o.width != 1) s += ",STYLE=" + num(o.width);
        if (o.mirrorHorizontal()) s += ",MIRROR_HORZ=true";
        if (o.mirrorVertical()) s += ",MIRROR_VERT=true";
        if (o.textRotation() != 0) s += ",ROTATION=" + num(o.textRotation());
        s += ",TEXT=" + quoted(o.text);
        break;
      // Any other kind writes no line, but it is already marked written.
      default: return;
    }
    line(s + ';');
  }

  const ObjectList& list_;
  std::vector<size_t> chosen_;
  std::vector<std::uint8_t> written_;
  std::vector<size_t> order_;
  std::vector<long> padId_;
  int depth_ = 0;
  QByteArray out_;
};

// --- reading ---

// A statement that cannot be read: why, in words.
struct Refused {
  QString reason;
};

// Inside a text only "\\|" and "\\\\" are escapes; any other backslash is
// itself, so a text ending in one does not swallow the bar.
bool isEscape(const QByteArray& t, qsizetype i) {
  // The bounds check makes a backslash at the very end of the input count as a plain character.
  return t[i] == '\\' && i + 1 < t.size() && (t[i + 1] == '|' || t[i + 1] == '\\');
}

// One statement with its blanks and tabs outside texts removed; the texts
// (unescaped) kept apart so that no look-up can see inside them.
class Statement {
 public:
  // The look-up table points into this statement's own text.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  // Builds plain_: the statement without blanks, tabs or line breaks, in upper case, with each
  // text replaced by its number between bars. For TEXT,TEXT=|a b| that is "TEXT,TEXT=|0|", with "a
  // b" kept in texts_[0] and its case left as written.
  explicit Statement(const QByteArray& raw) {
    bool inText = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
      const char c = raw[i];
      if (inText) {
        if (isEscape(raw, i)) {
          texts_.back() += raw[++i];
        } else if (c == '|') {
          inText = false;
        } else {
          texts_.back() += c;
        }
        continue;
      }
      if (c == '|') {
        inText = true;
        texts_.emplace_back();
        // A place holder the look-up can find: the text's number.
        plain_ += '|' + QByteArray::number(qsizetype(texts_.size() - 1)) + '|';
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
      plain_ += char(std::toupper(static_cast<unsigned char>(c)));
    }
    const qsizetype comma = plain_.indexOf(',');
    // The keyword is everything before the first comma, or the whole statement if there is none.
    keyword_ = comma < 0 ? plain_ : plain_.left(comma);
    // Every parameter once, so that a look-up does not search the statement:
    // a track of n vertices is n look-ups in a table of views into the text.
    values_.reserve(size_t(plain_.count(',')));
    const std::string_view all(plain_.constData(), size_t(plain_.size()));
    // Each segment between commas adds one name/value view into plain_. A segment with no '='
    // before the next comma adds nothing, and an empty value ("WIDTH=") still counts as present.
    for (qsizetype at = comma; at >= 0;) {
      const qsizetype next = plain_.indexOf(',', at + 1);
      const qsizetype end = next < 0 ? plain_.size() : next;
      const qsizetype eq = plain_.indexOf('=', at + 1);
      if (eq > at && eq < end)  // the first of a name counts
        values_.try_emplace(all.substr(size_t(at + 1), size_t(eq - at - 1)), all.substr(size_t(eq + 1), size_t(end - eq - 1)));
      at = next;
    }
  }

  const QByteArray& keyword() const { return keyword_; }

  // The value text after ",NAME=" (the first parameter of that name).
  std::optional<QByteArray> value(const QByteArray& name) const {
    // Names must be looked up in upper case, because plain_ was upper-cased.
    const auto it = values_.find(std::string_view(name.constData(), size_t(name.size())));
    if (it == values_.end()) return std::nullopt;
    return QByteArray(it->second.data(), qsizetype(it->second.size()));
  }
  std::optional<long long> integer(const QByteArray& name) const {
    const auto v = value(name);
    if (!v || v->isEmpty()) return std::nullopt;
    // The first character is always taken, then digits up to the first other one.
    qsizetype e = 1;
    while (e < v->size() && std::isdigit(static_cast<unsigned char>((*v)[e]))) ++e;
    bool ok = false;
    // At most 15 characters are taken, so the number always fits in a long long. "-12X" reads as
    // -12 and "12.5" as 12, while "X" gives nothing because toLongLong rejects it.
    const long long n = v->left(std::min<qsizetype>(e, 15)).toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
  }
  long long integer(const QByteArray& name, long long fallback) const { return integer(name).value_or(fallback); }
  long long required(const QByteArray& name) const {
    const auto v = integer(name);
    // A Refused thrown here aborts the whole read in readExchange; the objects already made stay.
    if (!v) throw Refused{QStringLiteral("a required value (%1) is missing or not a number").arg(QString::fromLatin1(name))};
    return *v;
  }
  bool boolean(const QByteArray& name, bool fallback) const {
    const auto v = value(name);
    if (!v || v->isEmpty()) return fallback;
    // Only the first character matters: TRUE, T or YES... starting with T is true, and any other
    // non-empty value is false. An empty value gives the fallback.
    return (*v)[0] == 'T';
  }
  std::optional<PointF> pointValue(const QByteArray& name) const {
    const auto v = value(name);
    if (!v) return std::nullopt;
    const qsizetype slash = v->indexOf('/');
    if (slash < 0) return std::nullopt;
    bool okX = false, okY = false;
    // Each coordinate is limited to 15 characters and must be a whole number. Any other character,
    // a missing slash or an empty side gives no point.
    const long long x = v->left(std::min<qsizetype>(slash, 15)).toLongLong(&okX);
    const long long y = v->mid(slash + 1, 15).toLongLong(&okY);
    if (!okX || !okY) return std::nullopt;
    return PointF{float(x), float(-double(y))};
  }
  std::string text(const QByteArray& name) const {
    const auto v = value(name);
    // The value must be a placeholder such as |0| that names an existing text. Anything else,
    // including a value written without bars, gives an empty string. Texts are cut to
    // kMaxStringBytes.
    if (!v || v->size() < 3 || !v->startsWith('|')) return {};
    bool ok = false;
    const qsizetype n = v->mid(1, v->size() - 2).toLongLong(&ok);
    if (!ok || n < 0 || n >= qsizetype(texts_.size())) return {};
    return texts_[size_t(n)].left(qsizetype(kMaxStringBytes)).toStdString();
  }

 private:
  QByteArray plain_, keyword_;
  std::vector<QByteArray> texts_;
  std::unordered_map<std::string_view, std::string_view> values_;  // into plain_
};

// Statements end at a ';' outside texts.
std::vector<QByteArray> statements(const QByteArray& text) {
  std::vector<QByteArray> out;
  QByteArray current;
  bool inText = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // CR and LF are dropped everywhere, inside texts too.
    if (c == '\r' || c == '\n') continue;  // line breaks are dropped when lines are joined
    current += c;
    if (inText && isEscape(text, i)) {
      current += text[++i];
      continue;
    }
    if (c == '|') inText = !inText;
    if (c == ';' && !inText) {
      current.chop(1);
      out.push_back(current);
      current.clear();
    }
  }
  return out;
}

std::uint8_t layerOf(const Statement& s, std::uint8_t fallback) {
  const long long l = s.integer("LAYER", fallback);
  // A missing, non-numeric or invalid layer gives the fallback.
  return isValidLayer(int(l)) ? std::uint8_t(l) : fallback;
}

// Keeps values from the file within int32 range, so a huge WIDTH becomes 2000000000 instead of
// wrapping.
std::int32_t clampInt(long long v) { return std::int32_t(std::clamp<long long>(v, -2000000000LL, 2000000000LL)); }

// A pad's SLOT, from its centre to one end of the centre line as the pad
// lies; none when the statement has none (older text) or it is 0/0.
PointF slotOf(const Statement& s, const LayoutObject& pad) {
  // A SLOT that is absent gives a zero point; a SLOT that is present but wrong aborts the read.
  const auto v = s.value("SLOT");
  if (!v) return {};
  const std::optional<PointF> p = s.pointValue("SLOT");
  if (!p) throw Refused{QStringLiteral("the slot (SLOT=%1) is not a point x/y").arg(QString::fromLatin1(*v))};
  if (std::fabs(p->x) > kMaxHalfSlot || std::fabs(p->y) > kMaxHalfSlot)
    throw Refused{QStringLiteral("the slot (SLOT=%1) is longer than a metre").arg(QString::fromLatin1(*v))};
  // A nonzero slot is refused when twice the pad's size2 rounds to zero or less.
  if ((p->x != 0 || p->y != 0) && roundHalfEven(2.0 * pad.size2) <= 0)
    throw Refused{QStringLiteral("a slot (SLOT=%1) needs a drill").arg(QString::fromLatin1(*v))};
  return *p;
}

}  // namespace

// A fresh Writer is used for each call, so nothing is kept between calls.
QByteArray writeExchange(const ObjectList& board, bool selectedOnly) { return Writer(board, selectedOnly).run(); }

// Reads the statements in order. GROUP, END_GROUP, BEGIN_COMPONENT and END_COMPONENT change the
// current state, and each object statement makes one object with that state applied. Pad
// connections are resolved after the loop, once every PAD_ID is known.
ExchangeReadResult readExchange(const QByteArray& text, const ExchangeDefaults& d) {
  ExchangeReadResult result;
  // Open group numbers, innermost last.
  std::vector<std::int32_t> groupStack;
  int groupsSeen = 0;
  std::uint16_t componentCounter = 0;
  bool inComponent = false;
  ComponentData componentData;
  // Index in result.objects of the last ID_TEXT in the open component, or -1 if there is none yet.
  long lastIdText = -1;
  std::map<long long, size_t> padIds;                       // PAD_ID -> index
  std::vector<std::pair<size_t, long long>> connectionsTo;  // index -> PAD_ID named
  size_t number = 0;
  QByteArray keyword;
  try {
    for (const QByteArray& raw : statements(text)) {
      ++number;
      const Statement s(raw);
      keyword = s.keyword();
      const QByteArray& k = s.keyword();
      LayoutObject o;
      bool made = true;
      if (k == "GROUP") {
        // Groups get temporary numbers counting down: the first one read is 99999, the next 99998.
        // Nesting does not affect the numbering.
        groupStack.push_back(100000 - ++groupsSeen);
        made = false;
      } else if (k == "END_GROUP") {
        // An END_GROUP without a matching GROUP is ignored.
        if (!groupStack.empty()) groupStack.pop_back();
        made = false;
      } else if (k == "BEGIN_COMPONENT") {
        // Components are numbered from 1 in order of appearance; 0 means no component.
        ++componentCounter;
        inComponent = true;
        lastIdText = -1;
        componentData = {};
        componentData.comment = s.text("COMMENT");
        componentData.usePickPlace = s.boolean("USE_PICKPLACE", false);
        componentData.package = s.text("PACKAGE");
        componentData.pnpRotation = double(s.integer("ROTATION", 0));
        made = false;
      } else if (k == "END_COMPONENT") {
        // The component's data goes to its last ID text. A component without one loses its data.
        if (inComponent && lastIdText >= 0) result.objects[size_t(lastIdText)].componentData() = componentData;
        inComponent = false;
        made = false;
      } else if (k == "TRACK" || k == "ZONE") {
        const bool track = k == "TRACK";
        const std::int32_t width = clampInt(s.integer("WIDTH", d.trackWidth));
        o = track ? LayoutObject::makeTrack(width, layerOf(s, d.activeLayer))
                  : LayoutObject::makeZone(width, layerOf(s, d.activeLayer));
        o.clearance = clampInt(s.integer("CLEAR", d.clearance));
        o.cutout = s.boolean("CUTOUT", false);
        o.solderMask = s.boolean("SOLDERMASK", false);
        if (track) {
          // Flat ends are stored as bits in form: 1 for the start and 2 for the end, so both flags
          // give 3.
          o.form = std::uint8_t((s.boolean("FLATSTART", false) ? 1 : 0) | (s.boolean("FLATEND", false) ? 2 : 0));
        } else {
          o.thermal = s.boolean("HATCH", false);
          o.hatchAuto = s.boolean("HATCH_AUTO", true);
          o.spokePercent = clampInt(s.integer("HATCH_WIDTH", d.trackWidth));
        }
        // Vertices are read from P0 upward and stop at the first missing or unreadable number, so
        // a gap drops every vertex after it.
        for (int n = 0; n < 100000; ++n) {
          const auto p = s.pointValue("P" + QByteArray::number(n));
          if (!p) break;
          o.points.push_back(*p);
        }
      } else if (k == "PAD" || k == "SMDPAD") {
        const bool pad = k == "PAD";
        const std::optional<PointF> pos = s.pointValue("POS");
        const PointF c = pos.value_or(PointF{0, 0});
        if (pad) {
          const long long form = s.integer("FORM", 1);
          const double size = double(s.required("SIZE")), drill = double(s.required("DRILL"));
          // A FORM outside 1 to 9 reads as 1, and negative sizes are clamped to 0.
          o = LayoutObject::makePad(c, layerOf(s, d.activeLayer), std::uint8_t(form >= 1 && form <= 9 ? form : 1),
                                    float(std::clamp(drill / 2, 0.0, 1e8)), float(std::clamp(size / 2, 0.0, 1e8)));
          o.via = s.boolean("VIA", false);
          o.option = s.boolean("THERMAL_TRACKS_INDIVIDUAL", false);
        } else {
          const double sx = double(s.required("SIZE_X")), sy = double(s.required("SIZE_Y"));
          o = LayoutObject::makeSmd(c, float(std::clamp(sx, 0.0, 1e8)), layerOf(s, d.activeLayer), float(std::clamp(sy, 0.0, 1e8)));
        }
        o.clearance = clampInt(s.integer("CLEAR", d.clearance));
        o.solderMask = s.boolean("SOLDERMASK", true);
        o.thermal = s.boolean("THERMAL", false);
        // The defaults for missing spoke settings differ between through pads and SMD pads.
        o.spokes = clampInt(s.integer("THERMAL_TRACKS", pad ? 0x55555555LL : 85));
        o.spokePercent = clampInt(s.integer("THERMAL_TRACKS_WIDTH", 100));
        // ROTATION is in hundredths of a degree, so 4500 turns the pad 45 degrees about its
        // position.
        const double rot = double(s.integer("ROTATION", 0)) / 100;
        if (rot != 0) rotate(o, c, std::fmod(rot, 360.0));
        // The slot is read after the rotation because it is written as the pad lies, so it must
        // not be turned again.
        if (pad) o.slot = slotOf(s, o);  // after the turn: the slot is written as the pad lies
        if (const auto id = s.integer("PAD_ID")) {
          // If two pads share a PAD_ID, the later one wins.
          padIds[*id] = result.objects.size();
          // CON0, CON1, … are read until the first missing one, up to 10000. They are stored as
          // raw ids because the pads they name may come later.
          for (int n = 0; n < 10000; ++n) {
            const auto con = s.integer("CON" + QByteArray::number(n));
            if (!con) break;
            connectionsTo.push_back({result.objects.size(), *con});
          }
        }
      } else if (k == "CIRCLE") {
        const PointF c = s.pointValue("CENTER").value_or(PointF{0, 0});
        const double r = double(s.required("RADIUS")), w = double(s.integer("WIDTH", d.trackWidth));
        // The outer radius is r + w/2 and the inner one is r - w/2, floored at 0. RADIUS=900 with
        // WIDTH=200 gives 1000 and 800.
        o = LayoutObject::makeCircle(c, float(roundHalfEven(r + w / 2)), layerOf(s, d.activeLayer),
                                     float(std::max(0.0, roundHalfEven(r - w / 2))));
        o.clearance = clampInt(s.integer("CLEAR", d.clearance));
        o.cutout = s.boolean("CUTOUT", false);
        o.solderMask = s.boolean("SOLDERMASK", false);
        // Angles are brought into 0 to 359999, so START=-90000 becomes 270000. The start is stored
        // in spokes and the stop in width.
        o.spokes = std::int32_t(((s.integer("START", 0) % 360000) + 360000) % 360000);
        o.width = std::int32_t(((s.integer("STOP", 0) % 360000) + 360000) % 360000);
        o.option = s.boolean("FILL", false);
      } else if (k == "TEXT" || k == "ID_TEXT" || k == "VALUE_TEXT") {
        const double height = double(s.required("HEIGHT"));
        o = LayoutObject::makeText(s.pointValue("POS").value_or(PointF{0, 0}), s.text("TEXT"),
                                   s.boolean("MIRROR_VERT", false), s.boolean("MIRROR_HORZ", false), layerOf(s, d.activeLayer),
                                   std::int32_t(std::clamp<long long>(s.integer("STYLE", 1), 0, 2)),
                                   float(std::clamp<long long>(s.integer("THICKNESS", 1), 0, 2)),
                                   float(std::clamp(height, 0.0, 1e8)),
                                   std::int32_t(((s.integer("ROTATION", 0) % 360) + 360) % 360));
        // form marks the text's role: 1 for the ID text and 2 for the value text.
        if (k == "ID_TEXT") o.form = 1;
        if (k == "VALUE_TEXT") o.form = 2;
        // Without strokes a text would be invisible, unpickable and never written out.
        generateStrokes(o);
        // This comes after generateStrokes, so the visibility flag is set on the finished text.
        if (o.isComponentText()) o.option = s.boolean("VISIBLE", true);
        o.clearance = clampInt(s.integer("CLEAR", d.clearance));
        o.cutout = s.boolean("CUTOUT", false);
        o.solderMask = s.boolean("SOLDERMASK", false);
        // An ID_TEXT outside a component never becomes the holder of component data.
        if (k == "ID_TEXT" && inComponent) lastIdText = long(result.objects.size());
      } else {
        made = false;  // any other keyword is ignored
      }
      if (!made) continue;
      // groupStack is reversed, so groups lists the innermost group first and the outermost last,
      // the order the Writer expects.
      o.groups.assign(groupStack.rbegin(), groupStack.rend());
      if (inComponent) o.component = componentCounter;
      result.objects.push_back(std::move(o));
    }
  } catch (const Refused& r) {
    // number counts from 1 and names the statement that failed, for example "statement 3 (PAD): a
    // required value (SIZE) is missing or not a number".
    result.error = QStringLiteral("statement %1 (%2): %3").arg(number).arg(QString::fromLatin1(keyword), r.reason);
  }
  // Connections by PAD_ID, both ways, without duplicates; ids of the objects
  // themselves, so nothing can point outside the list. A pair is looked up
  // in a set, not in the connection lists: a pad may have thousands.
  std::set<std::pair<size_t, size_t>> linked;
  // A connection is skipped when its PAD_ID is unknown, names the pad itself, points past the list
  // or joins anything that is not pad-like.
  for (const auto& [from, id] : connectionsTo) {
    const auto to = padIds.find(id);
    if (to == padIds.end() || to->second == from || from >= result.objects.size() ||
        to->second >= result.objects.size())
      continue;
    LayoutObject& a = result.objects[from];
    LayoutObject& b = result.objects[to->second];
    if (!a.isPadLike() || !b.isPadLike()) continue;
    // Each pair is stored smallest index first, so A→B and B→A count as the same link.
    if (!linked.insert({std::min(from, to->second), std::max(from, to->second)}).second) continue;
    a.connections.push_back(b.id());
    b.connections.push_back(a.id());
  }
  return result;
}

}  // namespace tracora
