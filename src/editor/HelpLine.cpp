// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/HelpLine.h"

namespace tracora {

// In Standard mode a selection frame takes precedence over a node under the pointer.
TextId helpLine(const EditorState& s, const HelpSituation& h) {
  switch (s.mode) {
    case MouseMode::Standard:
      if (h.rubberRectangle) return TextId::HelpEditFrame;
      return h.overNode ? TextId::HelpEditNode : TextId::HelpEdit;
    // Track and Zone choose their text by s.busy.
    case MouseMode::Track: return s.busy ? TextId::HelpTrackBusy : TextId::HelpTrackIdle;
    case MouseMode::Zone: return s.busy ? TextId::HelpZoneBusy : TextId::HelpZoneIdle;
    case MouseMode::Pad: return TextId::HelpPad;
    case MouseMode::SmdPad: return TextId::HelpSmdPad;
    case MouseMode::Zoom:
    // PhotoView shares the zoom text here; helpLineText replaces it with its own.
    case MouseMode::PhotoView: return TextId::HelpZoom;
    case MouseMode::Circle: return TextId::HelpCircle;
    case MouseMode::Rectangle: return TextId::HelpRectangle;
    case MouseMode::Text:
    // The two modes share a case and split again: SpecialShape gets the same text as Place.
    case MouseMode::SpecialShape: return s.mode == MouseMode::Text ? TextId::HelpText : TextId::HelpPaste;
    case MouseMode::Test: return TextId::HelpTest;
    case MouseMode::Connection: return h.connectionPending ? TextId::HelpConnectionSecond : TextId::HelpConnectionFirst;
    case MouseMode::Autoroute: return TextId::HelpAutoroute;
    case MouseMode::Place: return TextId::HelpPaste;
    case MouseMode::Measure: return TextId::HelpMeasure;
    case MouseMode::SolderMask: return TextId::HelpSolderMask;
  }
  // Reached only for a mode value outside the enum.
  return TextId::HelpEdit;
}

QString helpLineText(const EditorState& s, const HelpSituation& h, Language language) {
  // Checked before helpLine, which would give the zoom text.
  if (s.mode == MouseMode::PhotoView)
    return textIn(language, "FOTOANSICHT:  Links=Zoom +  |  Rechts=Zoom -  |  Zum Bearbeiten einen anderen Modus wählen",
                  "PHOTOVIEW:  Left=Zoom +  |  Right=Zoom -  |  Choose another mode to edit again",
                  "VUE PHOTO:  Gauche=Zoom +  |  Droite=Zoom -  |  Choisir un autre mode pour éditer");
  return text(helpLine(s, h), language);
}

}  // namespace tracora
