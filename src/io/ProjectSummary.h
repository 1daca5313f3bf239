// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plain-text description of a project: every board with its size, the
// layers in use and the object counts by kind and layer.

#include <QString>

#include "model/Project.h"

namespace tracora {

QString describeProject(const Project& project);

}  // namespace tracora
