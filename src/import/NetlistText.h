// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text encodings netlists come in, turned into UTF-8 before any format
// is told: UTF-8 with or without the byte order mark, UTF-16 with the mark,
// and the Windows code pages of older schematic programs. Text that is not
// UTF-8 is Windows-1251 when its letters above ASCII stand mostly in runs of
// three or more (Cyrillic words), Windows-1252 otherwise (Western letters
// stand alone or in pairs among ASCII ones).

#include <QByteArray>

namespace tracora {

enum class NetlistEncoding { Utf8, Utf16, Windows1252, Windows1251 };

struct NetlistText {
  NetlistEncoding encoding = NetlistEncoding::Utf8;
  QByteArray utf8;  // without a byte order mark
};

NetlistText netlistTextAsUtf8(const QByteArray& raw);

}  // namespace tracora
