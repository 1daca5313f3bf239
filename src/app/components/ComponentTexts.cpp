// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/components/ComponentTexts.h"

#include <array>

namespace tracora {

namespace {

// One row of the caption table holds the same caption in German, English and French as UTF-8
// literals, since several contain umlauts or accents. Rows follow the order of the ComponentText
// enumerators, so captions such as "Layer" appear once per enumerator that uses them. The
// static_assert below checks only the count (last enumerator plus one), not each row's position,
// so a new enumerator needs a new row at the same place.
struct Entry {
  const char* de;
  const char* en;
  const char* fr;
};

// clang-format off
constexpr Entry kEntries[] = {
  {"Bauteil", "Component", "Composant"},
  {"Bezeichner", "ID", "ID"},
  {"Wert", "Value", "Valeur"},
  {"Texthöhe", "Text height", "Hauteur du texte"},
  {"Stil", "Style", "Style"},
  {"Stärke", "Weight", "Épaisseur"},
  {"Layer", "Layer", "Couche"},
  {"Sichtbar", "Visible", "Visible"},
  {"Schmal", "Narrow", "Étroit"},
  {"Normal", "Normal", "Normal"},
  {"Breit", "Wide", "Large"},
  {"Dünn", "Thin", "Fin"},
  {"Fett", "Bold", "Gras"},
  {"Text automatisch ausrichten", "Align text automatically", "Aligner le texte automatiquement"},
  {"Pick+ Place Daten verwenden", "Use Pick+ Place Data", "Utiliser les données Pick+ Place"},
  {"Rotation", "Rotation", "Rotation"},
  {"Package", "Package", "Boîtier"},
  {"Kommentar", "Comment", "Commentaire"},
  {"Mittelpunkt", "Centre", "Centre"},
  {"Kupfer", "Copper", "Cuivre"},
  {"Bestückung", "Silkscreen", "Sérigraphie"},
  {"Kupfer + Bestückung", "Copper + silkscreen", "Cuivre + sérigraphie"},
  {"Versatz X", "Offset X", "Décalage X"},
  {"Versatz Y", "Offset Y", "Décalage Y"},
  {"0/0", "0/0", "0/0"},
  {"Bauteil auflösen", "Disintegrate Component", "Désassembler le composant"},
  {"Pick+ Place Daten anzeigen", "Show Pick+ Place Data", "Afficher les données Pick+ Place"},
  {"Pick+ Place Daten verbergen", "Hide Pick+ Place Data", "Masquer les données Pick+ Place"},
  {"OK", "OK", "OK"},
  {"Abbrechen", "Cancel", "Annuler"},
  {"Nr.", "No.", "No."},
  {"Bez.", "ID", "ID"},
  {"Wert", "Value", "Valeur"},
  {"Layer", "Layer", "Couche"},
  {"Rot.", "Rot.", "Rot."},
  {"Package", "Package", "Boîtier"},
  {"Kommentar", "Comment", "Commentaire"},
  {"Export...", "Export...", "Exporter..."},
  {"Breite anpassen", "Fit width", "Ajuster la largeur"},
  {"Nummer", "Number", "Numéro"},
  {"Layer", "Layer", "Couche"},
  {"Rotation", "Rotation", "Rotation"},
  {"Package", "Package", "Boîtier"},
  {"Kommentar", "Comment", "Commentaire"},
  {"Als Bauteil einfügen", "Add as component", "Ajouter comme composant"},
  {"Als Makro speichern", "Save as macro", "Sauvegarder comme macro"},
  {"Makro löschen", "Delete macro", "Effacer la macro"},
  {"Makro drehen", "Rotate macro", "Tourner la macro"},
  {"Seite wechseln", "Change side", "Changer de face"},
  {"Durchkontaktierungen", "Vias", "Traversées"},
  {"Neuer Ordner", "New folder", "Nouveau dossier"},
  {"Layout-Makros (*.lmk *.LMK)", "Layout-Macros (*.lmk *.LMK)", "Macros de tracé (*.lmk *.LMK)"},
  {"Bauteile", "Components", "Composants"},
  {"Makros", "Macros", "Macros"},
  {"Bauteil...", "Component...", "Composant..."},
  {"Lade Makros...\r", "Loading macros...\r", "Chargement des macros...\r"},
};
// clang-format on

static_assert(std::size(kEntries) == static_cast<size_t>(ComponentText::LoadingMacros) + 1);

}  // namespace

// Indexes the table by the enumerator's numeric value: ComponentText::Value, the third enumerator,
// reads kEntries[2]. Only the compile-time count check guards the index, so id must be a real
// enumerator.
QString componentText(ComponentText id, Language language) {
  const Entry& e = kEntries[static_cast<size_t>(id)];
  switch (language) {
    case Language::German: return QString::fromUtf8(e.de);
    case Language::French: return QString::fromUtf8(e.fr);
    // Every language other than German and French gets the English caption.
    default: return QString::fromUtf8(e.en);
  }
}

}  // namespace tracora
