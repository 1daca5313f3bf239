// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The section "DRC" of the settings file: which checks run and their limits
// in units (0.1 µm).

#include <QSettings>

#include "checks/DesignRuleCheck.h"

namespace tracora {

// Missing or unreadable keys keep their defaults.
DrcSettings readDrcSettings(QSettings& ini);
void writeDrcSettings(QSettings& ini, const DrcSettings& settings);
// The stored board-edge distance also keeps the ground plane inside the
// board's outline: headless outputs take it from here.
void usePlaneEdgeDistanceOf(QSettings& ini);

}  // namespace tracora
