// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A strict check of our own Gerber output, independent of any reader:
// every region contour closed, every D code defined before use, no zero or
// negative aperture, every coordinate within the declared format, CR LF
// line ends, M02 at the end.

#include <QByteArray>
#include <QStringList>

namespace tracora::test {

// The problems found; empty for a clean file.
QStringList lintGerber(const QByteArray& file);

}  // namespace tracora::test
