// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ComponentSession.h"

#include <unordered_map>

#include "editor/GroupCommands.h"
#include "model/ComponentSide.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

// C2 and S2 count as the bottom side. Labels on them get thermal 1, and bottom(layer) is passed to
// makeText.
bool bottom(std::uint8_t layer) { return layer == Layer::C2 || layer == Layer::S2; }

// Without a change the default context is used; spokes are disabled in both cases.
GeometryContext contextFor(const BoardChange* change) {
  GeometryContext c;
  if (change) c = GeometryContext::forBoard(change->board().header);
  c.spokesEnabled = false;
  return c;
}

}  // namespace

// n may be 0, in which case open() takes the number of the first selected component.
ComponentSession::ComponentSession(BoardChange& change, std::uint16_t n, StrokeGenerator strokes)
    : change_(&change), strokes_(std::move(strokes)), n_(n) {
  open();
}

// The list form keeps a backup so reject() can restore the list wholesale.
ComponentSession::ComponentSession(ObjectList& list, StrokeGenerator strokes)
    : list_(&list), strokes_(std::move(strokes)) {
  backup_ = list;  // copies keep the identities, so references stay valid
  open();
}

ObjectList& ComponentSession::list() const { return change_ ? change_->board().objects : *list_; }

// On a board, edits go through change_->modify so the change records the object; on a list they
// are made in place.
LayoutObject& ComponentSession::edit(size_t index) { return change_ ? change_->modify(index) : (*list_)[index]; }

// The search runs from the end, so the last matching ID text wins. On a list the component is not
// checked, and -1 means none was found.
long ComponentSession::idIndex() const {
  const ObjectList& l = list();
  for (long i = long(l.size()) - 1; i >= 0; --i)
    if ((!change_ || l[size_t(i)].component == n_) && l[size_t(i)].isIdText()) return i;
  return -1;
}

long ComponentSession::valueIndex() const {
  const ObjectList& l = list();
  for (long i = long(l.size()) - 1; i >= 0; --i) {
    const LayoutObject& o = l[size_t(i)];
    // An object that is also an ID text is never taken as the value label.
    if ((!change_ || o.component == n_) && o.isValueText() && !o.isIdText()) return i;
  }
  return -1;
}

void ComponentSession::open() {
  const ObjectList& l = list();
  multi_ = false;
  for (const LayoutObject& o : l) {
    // On a board only selected objects are scanned; on a list every object is. multi_ is set as
    // soon as a second component number shows up.
    if (change_ && !o.selected) continue;
    if (!o.component) continue;
    if (n_ == 0) n_ = o.component;
    else if (o.component != n_) multi_ = true;
  }
  if (!change_) {
    // On another list every element is a member; new labels join the first
    // component number found there.
    labelNumber_ = n_;
    // labelNumber_ keeps the found number for new labels, while n_ = 0 makes every element of the
    // list a member.
    n_ = 0;
  } else {
    labelNumber_ = n_;
  }
  std::vector<const LayoutObject*> members;
  for (const LayoutObject& o : l)
    if (!change_ || (n_ ? o.component == n_ : o.selected)) members.push_back(&o);
  // body_ is the rectangle that the label auto-placement works around.
  body_ = componentBody(members, contextFor(change_));
  top_ = isTopSide(members);
  readControls();
}

void ComponentSession::readControls() {
  const ObjectList& l = list();
  const long id = idIndex(), value = valueIndex();
  const LayoutObject* idText = id >= 0 ? &l[size_t(id)] : nullptr;
  const LayoutObject* valueText = value >= 0 ? &l[size_t(value)] : nullptr;
  LabelLook look;
  const std::uint8_t sideLayer = top_ ? Layer::S1 : Layer::S2;
  look.idText = idText ? idText->text : "";
  look.valueText = valueText ? valueText->text : "";
  look.idLayer = idText ? idText->layer : sideLayer;
  look.valueLayer = valueText ? valueText->layer : sideLayer;
  look.idVisible = idText && idText->shown();
  look.valueVisible = valueText && valueText->shown();
  look.height = 13000;
  if (valueText) look.height = valueText->size1;
  if (idText) look.height = idText->size1;
  // The height defaults to 13000, is overridden by the value label and then by the ID label. It
  // becomes empty (mixed) only when both exist and their rounded sizes differ. For example,
  // 13000.4 and 13000.2 both round to 13000, so the ID's 13000.4 is kept.
  if (idText && valueText && roundToInt64(idText->size1) != roundToInt64(valueText->size1)) look.height.reset();
  look.style = 1;
  if (valueText) look.style = valueText->width;
  if (idText) look.style = idText->width;
  // Style and weight follow the same order, but their values are compared exactly.
  if (idText && valueText && idText->width != valueText->width) look.style.reset();
  look.weight = 1;
  if (valueText) look.weight = valueText->size2;
  if (idText) look.weight = idText->size2;
  if (idText && valueText && idText->size2 != valueText->size2) look.weight.reset();
  look_ = look;

  PlacementFields p;
  if (idText) {
    const ComponentData& d = idText->componentData();
    p.use = d.usePickPlace != 0;
    p.rotation = d.pnpRotation;
    p.package = d.package;
    p.comment = d.comment;
    // A stored centre mode above 2 is read as 0.
    p.centreMode = d.pnpCenterMode <= 2 ? d.pnpCenterMode : 0;
    p.offsetX = d.pnpOffsetX;
    p.offsetY = d.pnpOffsetY;
  }
  placement_ = p;
}

void ComponentSession::applyLook(LayoutObject& label, bool isId, const LabelLook& look) const {
  label.text = isId ? look.idText : look.valueText;
  label.layer = isId ? look.idLayer : look.valueLayer;
  for (TextStroke& s : label.strokes) s.layer = label.layer;
  // An empty optional (a mixed value) leaves that field of the label as it is.
  if (look.height) label.size1 = *look.height;
  if (look.style) label.width = *look.style;
  if (look.weight) label.size2 = *look.weight;
  label.thermal = bottom(label.layer) ? 1 : 0;
  label.option = (isId ? look.idVisible : look.valueVisible) ? 1 : 0;
  // The strokes are regenerated last, after text, layer and size are final.
  if (strokes_) strokes_(label);
}

LayoutObject ComponentSession::makeLabel(bool isId) const {
  const std::uint8_t layer = isId ? look_.idLayer : look_.valueLayer;
  LayoutObject label = LayoutObject::makeText({0, 0}, isId ? look_.idText : look_.valueText, false, bottom(layer),
                                              layer, look_.style.value_or(1), look_.weight.value_or(1),
                                              look_.height.value_or(13000), 0);
  label.selected = 1;
  // form 1 marks an ID label and form 2 a value label. On a list the label takes labelNumber_,
  // because n_ is 0 there.
  label.form = isId ? 1 : 2;
  label.component = change_ ? n_ : labelNumber_;
  label.option = (isId ? look_.idVisible : look_.valueVisible) ? 1 : 0;
  if (strokes_) strokes_(label);
  return label;
}

void ComponentSession::placeLabels() {
  const long id = idIndex(), value = valueIndex();
  // Placement needs both labels; with either one missing it does nothing.
  if (id < 0 || value < 0) return;
  LayoutObject& idText = edit(size_t(id));
  LayoutObject& valueText = edit(size_t(value));
  autoPlaceLabels(body_, idText, valueText, strokes_);
}

void ComponentSession::setLook(const LabelLook& look) {
  if (multi_) {
    // With several components involved, each field that differs from the previous look is noted.
    // applyToOthers copies only the noted fields, and notes stay for later calls.
    auto note = [&](bool differs, ComponentField f) {
      if (differs) changed_.insert(f);
    };
    note(look.height != look_.height, ComponentField::Height);
    note(look.idText != look_.idText, ComponentField::IdText);
    note(look.valueText != look_.valueText, ComponentField::ValueText);
    note(look.idLayer != look_.idLayer, ComponentField::IdLayer);
    note(look.valueLayer != look_.valueLayer, ComponentField::ValueLayer);
    note(look.style != look_.style, ComponentField::Style);
    note(look.weight != look_.weight, ComponentField::Weight);
    note(look.idVisible != look_.idVisible, ComponentField::IdVisible);
    note(look.valueVisible != look_.valueVisible, ComponentField::ValueVisible);
  }
  look_ = look;
  const long id = idIndex();
  // Without an ID label nothing is applied, and no value label is created either.
  if (id < 0) return;
  long value = valueIndex();
  // This is tested before the look is applied, because the new text and size change the labels.
  // Labels that sat at their automatic places are placed again afterwards; labels moved by hand
  // stay where they are.
  const bool wasAuto = value >= 0 && labelsAtAutoPositions(body_, list()[size_t(id)], list()[size_t(value)]);
  applyLook(edit(size_t(id)), true, look_);
  bool created = false;
  if (value < 0) {
    const LayoutObject label = makeLabel(false);
    if (change_) change_->append(label);
    else list_->append(label);
    created = true;
    // The new label is appended last, so the backward search finds it.
    value = valueIndex();
  } else {
    applyLook(edit(size_t(value)), false, look_);
  }
  if (created || wasAuto) placeLabels();
}

void ComponentSession::alignLabels() {
  if (multi_) changed_.insert(ComponentField::Align);
  placeLabels();
}

// Use, centre mode and offsets go into the ID label at once. Rotation, package and comment wait
// for accept().
void ComponentSession::setPlacementLive(bool use, std::uint8_t centreMode, float offsetX, float offsetY) {
  if (multi_) {
    if (use != placement_.use) changed_.insert(ComponentField::UsePlacement);
    if (centreMode != placement_.centreMode) changed_.insert(ComponentField::CentreMode);
    if (offsetX != placement_.offsetX || offsetY != placement_.offsetY) changed_.insert(ComponentField::Offsets);
  }
  placement_.use = use;
  placement_.centreMode = centreMode;
  placement_.offsetX = offsetX;
  placement_.offsetY = offsetY;
  const long id = idIndex();
  if (id < 0) return;
  ComponentData& d = edit(size_t(id)).componentData();
  d.usePickPlace = use ? 1 : 0;
  d.pnpCenterMode = centreMode;
  d.pnpOffsetX = offsetX;
  d.pnpOffsetY = offsetY;
}

void ComponentSession::writePlacement(LayoutObject& idText, const PlacementFields& f, bool all) const {
  ComponentData& d = idText.componentData();
  // all writes every field; otherwise only the fields noted in changed_ are written.
  auto want = [&](ComponentField field) { return all || changed_.count(field) > 0; };
  if (want(ComponentField::Rotation)) d.pnpRotation = f.rotation;
  if (want(ComponentField::Offsets)) {
    d.pnpOffsetX = f.offsetX;
    d.pnpOffsetY = f.offsetY;
  }
  if (want(ComponentField::CentreMode)) d.pnpCenterMode = f.centreMode;
  if (want(ComponentField::Package)) d.package = f.package;
  if (want(ComponentField::Comment)) d.comment = f.comment;
  if (want(ComponentField::UsePlacement)) d.usePickPlace = f.use ? 1 : 0;
}

void ComponentSession::accept(const PlacementFields& fields, bool applyOthers) {
  if (multi_) {
    if (fields.rotation != placement_.rotation) changed_.insert(ComponentField::Rotation);
    if (fields.package != placement_.package) changed_.insert(ComponentField::Package);
    if (fields.comment != placement_.comment) changed_.insert(ComponentField::Comment);
    if (fields.use != placement_.use) changed_.insert(ComponentField::UsePlacement);
    if (fields.centreMode != placement_.centreMode) changed_.insert(ComponentField::CentreMode);
    if (fields.offsetX != placement_.offsetX || fields.offsetY != placement_.offsetY)
      changed_.insert(ComponentField::Offsets);
  }
  placement_ = fields;
  // The own ID label always receives every field. Other components are updated only on a board
  // with several components, and only when asked.
  if (const long id = idIndex(); id >= 0) writePlacement(edit(size_t(id)), fields, true);
  if (applyOthers && multi_ && change_) applyToOthers(fields, false);
  // Only the board form finishes a change; a list is edited in place.
  if (change_) change_->finish();
}

void ComponentSession::reject() {
  if (change_) {
    // On a board the whole change is dropped. On a list the backup is copied back and every object
    // is deselected.
    change_->cancel();
  } else if (backup_) {
    *list_ = *backup_;
    for (LayoutObject& o : *list_) o.selected = 0;
  }
}

void ComponentSession::breakUp(bool applyOthers) {
  // This needs a board and a component; otherwise nothing happens and the change is not finished.
  if (!change_ || n_ == 0) return;
  if (applyOthers && multi_) applyToOthers(placement_, true);
  breakUpComponent(*change_, n_);
  // compactNumbers runs after the other components and the own one have been broken up by their
  // current numbers.
  compactNumbers(*change_, true);
  change_->finish();
}

void ComponentSession::applyToOthers(const PlacementFields& fields, bool breakUpToo) {
  const ObjectList& l = list();
  std::unordered_map<std::uint16_t, std::vector<size_t>> members;
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i].component && l[i].component != n_) members[l[i].component].push_back(i);
  const GeometryContext context = contextFor(change_);
  std::vector<std::uint16_t> numbers;
  for (const auto& [number, positions] : members) numbers.push_back(number);
  std::sort(numbers.begin(), numbers.end());
  for (std::uint16_t i : numbers) {
    const std::vector<size_t>& positions = members[i];
    long id = -1, value = -1;
    bool selected = false;
    for (size_t p : positions) {
      // If a component has several ID or value labels, the last one in list order is used.
      if (l[p].isIdText()) id = long(p);
      else if (l[p].isValueText()) value = long(p);
      if (l[p].selected) selected = true;
    }
    // Components without both labels, or without any selected element, are skipped.
    if (id < 0 || value < 0 || !selected) continue;
    if (breakUpToo) {
      breakUpComponent(*change_, i);
      continue;
    }
    auto want = [&](ComponentField f) { return changed_.count(f) > 0; };
    for (auto [index, isId] : {std::pair{id, true}, std::pair{value, false}}) {
      LayoutObject& label = edit(size_t(index));
      // A noted field whose look value is empty (mixed) is left unchanged.
      if (want(ComponentField::Height) && look_.height) label.size1 = *look_.height;
      if (isId && want(ComponentField::IdText)) label.text = look_.idText;
      if (!isId && want(ComponentField::ValueText)) label.text = look_.valueText;
      if (want(isId ? ComponentField::IdLayer : ComponentField::ValueLayer)) {
        label.layer = isId ? look_.idLayer : look_.valueLayer;
        for (TextStroke& s : label.strokes) s.layer = label.layer;
        label.thermal = bottom(label.layer) ? 1 : 0;
      }
      if (want(ComponentField::Style) && look_.style) label.width = *look_.style;
      if (want(ComponentField::Weight) && look_.weight) label.size2 = *look_.weight;
      if (want(isId ? ComponentField::IdVisible : ComponentField::ValueVisible))
        label.option = (isId ? look_.idVisible : look_.valueVisible) ? 1 : 0;
      if (strokes_) strokes_(label);
    }
    writePlacement(edit(size_t(id)), fields, false);
    if (want(ComponentField::Align)) {
      std::vector<const LayoutObject*> body;
      for (size_t p : positions) body.push_back(&l[p]);
      // The body is recomputed from this component's elements before its labels are placed again.
      const Rect rect = componentBody(body, context);
      autoPlaceLabels(rect, edit(size_t(id)), edit(size_t(value)), strokes_);
    }
  }
}

std::uint16_t createComponent(BoardChange& change, const LabelLook& look, const StrokeGenerator& strokes) {
  const ObjectList& list = change.objects();
  std::vector<size_t> selected;
  std::vector<const LayoutObject*> elements;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].selected) {
      selected.push_back(i);
      elements.push_back(&list[i]);
    }
  // Returns 0, and changes nothing, when nothing is selected.
  if (selected.empty()) return 0;
  const std::uint16_t n = static_cast<std::uint16_t>(highestComponent(list) + 1);
  // The body is measured before the labels are appended, so the labels do not widen it.
  const Rect body = componentBody(elements, contextFor(&change));
  for (size_t i : selected) {
    LayoutObject& o = change.modify(i);
    o.groups.clear();
    // Members lose all their groups and join the new number.
    o.component = n;
  }
  for (bool isId : {true, false}) {
    const std::uint8_t layer = isId ? look.idLayer : look.valueLayer;
    LayoutObject label = LayoutObject::makeText({0, 0}, isId ? look.idText : look.valueText, false, bottom(layer),
                                                layer, look.style.value_or(1), look.weight.value_or(1),
                                                look.height.value_or(13000), 0);
    label.selected = 1;
    label.form = isId ? 1 : 2;
    label.component = n;
    label.option = (isId ? look.idVisible : look.valueVisible) ? 1 : 0;
    if (strokes) strokes(label);
    change.append(std::move(label));
  }
  // The ID label was appended first and the value label second, so they occupy the last two
  // positions.
  const size_t idAt = list.size() - 2, valueAt = list.size() - 1;
  autoPlaceLabels(body, change.modify(idAt), change.modify(valueAt), strokes);
  return n;
}

}  // namespace tracora
