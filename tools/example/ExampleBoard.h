// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bundled example: a 555 astable blinking an LED through a transistor,
// powered from a DC jack, on a two-layer board with the ground plane on C2.
// Built from the starter library through the editor's change path: parts
// placed, connections drawn, routed by hand and with the autorouter, the
// plane switched on and the ground pads given thermals.

#include "model/Project.h"

namespace tracora::example {

// Nothing when a connection the autorouter should lay cannot be routed
// (the placement no longer leaves it a way).
std::optional<Project> makeExampleProject();

}  // namespace tracora::example
