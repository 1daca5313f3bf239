// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts made from the table of options: --help and the manual page.

#include <QString>

namespace tracora {

// The --help text: the usage lines, then every option under its group.
QString usageText();

// The manual page tracora(1) in man(7) format.
QString manPage();

}  // namespace tracora
