/*
 * Maps each TextId to its message in German, English or French. kTexts holds one row per id in the
 * enum's order, because text() indexes the array by the id's numeric value. The static_assert
 * rejects a row count that differs from TextId::Count_, and the Q_ASSERT in text() catches rows
 * that are out of order. Placeholders such as %1 stay in the returned string for the caller to
 * fill.
 */
#include "Texts.h"

#include <array>

namespace tracora {
namespace {

// One row of the table: the id it belongs to, which is checked on lookup, and the UTF-8 literal
// for each language.
struct Entry {
  TextId id;
  const char* de;
  const char* en;
  const char* fr;
};

// clang-format off
constexpr Entry kTexts[] = {
  {TextId::DefaultBoardName, "Platine 1", "Board 1", "Carte 1"},
  {TextId::NewBoardName, "Neue Platine", "New board", "Nouvelle carte"},
  {TextId::CopyOfPrefix, "Kopie von ", "Copy of ", "Copie de "},
  {TextId::LastBoardCannotBeDeleted, "Die letzte Platine kann nicht gelöscht werden.",
   "A project must at least contains one board.", "Un projet doit contenir au moins une carte."},
  {TextId::BoardTooBig, "Die Arbeitsfläche darf max. 500x500 mm betragen!", "The board is too big!",
   "The board is too big!"},
  {TextId::ConfirmDeleteBoard, "Möchten Sie die Platine \"%1\" wirklich löschen?", "Delete board \"%1\" ?",
   "Effacer carte \"%1\" ?"},
  {TextId::BoardAdded, "Es wurde eine neue Platine namens \"%1\" hinzugefügt.",
   "A new Board named \"%1\" was added.", "Une nouvelle carte nommée \"%1\" a été ajoutée."},
  {TextId::ConfirmDeleteInnerLayers,
   "Alle Elemente auf den Innenlagen I1 und I2 werden gelöscht.\r\rFortfahren ?",
   "All elements on the inner layer I1 and I2 will be deleted.\r\rContinue ?",
   "Tous les éléments des couches internes I1 et I2 seront effacés.\r\rContinuer ?"},
  {TextId::NotATracoraFile, "\"%1\" ist keine Tracora Datei.", "\"%1\" is not a Tracora file.",
   "\"%1\" n´est pas un fichier Tracora."},
  {TextId::NewerVersion,
   "\"%1\" wurde mit einer neueren Version von Tracora (Version %2) erstellt.\rDiese Version von Tracora kann diese Datei nicht öffnen.",
   "\"%1\" was created with a newer version of Tracora (Version %2).\rYour version of Tracora is not able to open this file.",
   "\"%1\" a été crée avec une version plus récente de Tracora (Version %2).\rVotre version de Tracora n’est pas capable d’ouvrir ce fichier."},
  {TextId::OlderVersionLayerSwap,
   "Dieses Layout wurde mit einer älteren Version erstellt.\r\rDie Elemente auf den Kupferlayer K1 und K2 werden automatisch getauscht,\rum sich an die neue Layerzuordnung anzupassen.",
   "This layout was create with an older version.\r\rThe elements on the copper-layer C1 and C2 will be exchanged,\rbecause of the new layer-structure.",
   "Ce tracé a été crée avec une ancienne version.\r\rLes éléments des couches cuivres C1 et C2 seront interchangés\ren raison de la nouvelle structure des couches."},
  {TextId::FileNotFound, "Datei nicht gefunden", "File not found!", "Fichier non trouvé"},
  {TextId::OpenCaption, "Öffnen", "Open", "Ouvrir"},
  {TextId::KeepOldFileQuestion,
   "Die Datei wird mit der neuen Dateiendung \".trc6\" gespeichert.\r\rMöchten Sie die ältere Originaldatei behalten?",
   "The file will be saved with the new file extension \".trc6\".\r\rDo you want to keep the older original file?",
   "Le fichier sera enregistré avec la nouvelle extension \".trc6\".\r\rVoulez-vous conserver le fichier original ?"},
  {TextId::CouldNotDeleteFile, "Die Datei \"%1\" konnte nicht gelöscht werden.", "Could not delete file \"%1\".",
   "Impossible d'effacer le fichier \"%1\"."},
  {TextId::FileCorrupt, "\"%1\" ist beschädigt und wurde nicht geöffnet: %2",
   "\"%1\" is damaged and was not opened: %2", "\"%1\" est endommagé et n'a pas été ouvert : %2"},
  {TextId::CouldNotWriteFile, "\"%1\" konnte nicht geschrieben werden: %2", "Could not write \"%1\": %2",
   "Impossible d'écrire \"%1\" : %2"},
};
// clang-format on

static_assert(std::size(kTexts) == static_cast<size_t>(TextId::Count_), "every text id needs an entry");

}  // namespace

// The row is found by the id's enum value in constant time; id must name a real entry, not Count_.
QString text(TextId id, Language language) {
  const Entry& e = kTexts[static_cast<size_t>(id)];
  // A row placed out of enum order would return another id's message; this assertion fires on that
  // in debug builds.
  Q_ASSERT(e.id == id);
  // German and French are chosen explicitly; English and any other value fall through to the
  // English text.
  switch (language) {
    // fromUtf8 decodes the literal bytes as UTF-8, so the accented letters in these rows must be
    // stored in that encoding.
    case Language::German: return QString::fromUtf8(e.de);
    case Language::French: return QString::fromUtf8(e.fr);
    default: return QString::fromUtf8(e.en);
  }
}

}  // namespace tracora
