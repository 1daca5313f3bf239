// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/UndoCaptions.h"

namespace tracora {
namespace {

// One row for each undo action: its sentence in German, English and French.
struct Phrase {
  UndoAction action;
  // %1 is the number of objects with its noun ("3 objects").
  const char* de;
  const char* en;
  const char* fr;
};

// Searched in order by action; an action without a row gets an empty text.
constexpr Phrase kPhrases[] = {
    {UndoAction::Change, "%1 ändern", "change %1", "modifier %1"},
    {UndoAction::Add, "%1 hinzufügen", "add %1", "ajouter %1"},
    {UndoAction::Delete, "%1 löschen", "delete %1", "supprimer %1"},
    {UndoAction::Move, "%1 verschieben", "move %1", "déplacer %1"},
    {UndoAction::Rotate, "%1 drehen", "rotate %1", "pivoter %1"},
    {UndoAction::Mirror, "%1 spiegeln", "mirror %1", "mettre en miroir %1"},
    {UndoAction::Paste, "%1 einfügen", "paste %1", "coller %1"},
    {UndoAction::AlignToGrid, "%1 am Raster ausrichten", "snap %1 to the grid", "aligner %1 sur la grille"},
    {UndoAction::Align, "%1 ausrichten", "align %1", "aligner %1"},
    {UndoAction::ChangeSide, "%1 auf die andere Seite legen", "move %1 to the other side",
     "passer %1 de l'autre côté"},
    {UndoAction::SetLayer, "%1 auf einen anderen Layer legen", "move %1 to another layer",
     "passer %1 sur une autre couche"},
    {UndoAction::Rename, "%1 benennen", "name %1", "nommer %1"},
};

// The noun is singular only for exactly one object, so 0 gives "0 objects" and 1 gives "1 object".
QString objects(size_t count, Language language) {
  const bool one = count == 1;
  return QString::number(count) + QLatin1Char(' ') +
         textIn(language, one ? "Objekt" : "Objekte", one ? "object" : "objects", one ? "objet" : "objets");
}

}  // namespace

// Finds the action's row, picks the language with textIn and fills %1; Move with count 3 in
// English gives "move 3 objects".
QString undoActionText(const UndoLabel& label, Language language) {
  for (const Phrase& p : kPhrases)
    if (p.action == label.action) return textIn(language, p.de, p.en, p.fr).arg(objects(label.count, language));
  // An action missing from the table leaves the caption ending in a bare colon.
  return {};
}

// For example "&Undo" with a Move step of 3 objects in English gives "&Undo: move 3 objects", and
// in French "… : déplacer 3 objets".
QString undoCaption(const QString& command, const UndoStep* step, Language language) {
  if (!step) return command;
  // French sets a space before the colon.
  const QString colon = language == Language::French ? QStringLiteral(" : ") : QStringLiteral(": ");
  return command + colon + undoActionText(step->label(), language);
}

}  // namespace tracora
