// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/toolpanel/ToolValueTexts.h"

namespace tracora {
namespace {

// Names what the width field sets in the current mode. Modes other than track, circle, rectangle
// and zone get the general text that lists all four uses.
QString widthFor(MouseMode mode, Language l) {
  switch (mode) {
    case MouseMode::Track: return textIn(l, "Leiterbahnbreite", "Track width", "Largeur de piste");
    case MouseMode::Circle:
      return textIn(l, "Linienbreite der Kreise und Bögen", "Line width of circles and arcs",
                    "Largeur de trait des cercles et arcs");
    case MouseMode::Rectangle:
      return textIn(l, "Linienbreite des Rechtecks", "Line width of the rectangle", "Largeur de trait du rectangle");
    case MouseMode::Zone:
      return textIn(l, "Randbreite der Fläche", "Outline width of the zone", "Largeur du bord de la surface");
    default:
      return textIn(l, "Breite von Leiterbahnen, Kreisen, Rechtecken und Flächenrändern",
                    "Width of tracks, circles, rectangles and zone outlines",
                    "Largeur des pistes, cercles, rectangles et bords de surface");
  }
}

// Tells whether the mode draws with this value. Values outside the listed cases count as used in
// every mode, so they never get the suffix.
bool usedIn(ToolValue value, MouseMode mode) {
  switch (value) {
    case ToolValue::TrackWidth:
      return mode == MouseMode::Track || mode == MouseMode::Circle || mode == MouseMode::Rectangle ||
             mode == MouseMode::Zone;
    case ToolValue::PadOuter:
    case ToolValue::PadDrill: return mode == MouseMode::Pad;
    case ToolValue::SmdX:
    case ToolValue::SmdY: return mode == MouseMode::SmdPad;
    default: return true;
  }
}

}  // namespace

// Builds the field's description for the mode. Values not named in the switch leave the text
// empty, and since usedIn is true for them, an empty string is returned.
QString toolValueText(ToolValue value, MouseMode mode, Language l) {
  QString what;
  switch (value) {
    case ToolValue::TrackWidth: what = widthFor(mode, l); break;
    case ToolValue::PadOuter:
      what = textIn(l, "Lötaugen-Durchmesser (außen)", "Pad diameter (outer)", "Diamètre de pastille (extérieur)");
      break;
    case ToolValue::PadDrill:
      what = textIn(l, "Bohrdurchmesser der Lötaugen", "Drill diameter of pads", "Diamètre de perçage des pastilles");
      break;
    case ToolValue::SmdX: what = textIn(l, "SMD-Pad-Breite (X)", "SMD pad width (X)", "Largeur de pastille CMS (X)"); break;
    case ToolValue::SmdY: what = textIn(l, "SMD-Pad-Höhe (Y)", "SMD pad height (Y)", "Hauteur de pastille CMS (Y)"); break;
    default: break;
  }
  // A field the mode does not draw with still sets the value for later,
  // and the value of the selected elements of its kind.
  if (!usedIn(value, mode))
    what += textIn(l, " (für spätere Objekte und die markierten)", " (for later objects and the selected ones)",
                   " (pour les objets suivants et ceux sélectionnés)");
  return what;
}

}  // namespace tracora
