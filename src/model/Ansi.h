// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Strings in our files are single-byte Windows-1252 text. Inside the model
// they stay bytes (std::string) so files round-trip exactly; the user
// interface converts at its edge.

#include <QString>
#include <string>

namespace tracora {

QString fromAnsi(const std::string& bytes);
// Characters outside Windows-1252 become '?'.
std::string toAnsi(const QString& text);

}  // namespace tracora
