// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/CamSettings.h"

#include "model/Rounding.h"

namespace tracora {
namespace {

// Offsets are kept in hundredths of a millimetre.
constexpr int kUnitsPerHundredthMm = 100;

// The ini group names under which the Gerber and Excellon keys are kept.
const QString kGerber = QStringLiteral("Gerber");
const QString kExcellon = QStringLiteral("Excellon");

// The ini holds hundredths of a millimetre: 5 reads as 500 units. A missing or non-integer value
// returns the default, which is already in units.
std::int32_t readOffset(QSettings& ini, const char* key, std::int32_t defaultUnits) {
  bool ok = false;
  const int v = ini.value(QString::fromLatin1(key)).toInt(&ok);
  return ok ? v * kUnitsPerHundredthMm : defaultUnits;
}

// Rounded, never cut: cutting took a hundredth off an offset entered in mil
// (0.2997 mm) every time the settings were written.
int storedOffset(std::int32_t units) { return roundToInt32(double(units) / kUnitsPerHundredthMm); }

// An integer value is true when nonzero; a missing or non-numeric one gives the default.
bool readBool(QSettings& ini, const char* key, bool def) {
  bool ok = false;
  const int v = ini.value(QString::fromLatin1(key)).toInt(&ok);
  return ok ? v != 0 : def;
}

}  // namespace

// The suffix array is indexed by kind minus one, because the kinds are numbered from 1.
GerberSettings GerberSettings::defaults() {
  GerberSettings s;
  for (const GerberKindInfo& k : allGerberKinds()) s.suffixes[size_t(int(k.kind) - 1)] = QString::fromLatin1(k.defaultSuffix);
  return s;
}

// Starts from the defaults, so only keys present in the ini override them; each offset's default
// is the value it already holds.
GerberSettings readGerberSettings(QSettings& ini) {
  GerberSettings s = GerberSettings::defaults();
  ini.beginGroup(kGerber);
  for (const GerberKindInfo& k : allGerberKinds()) {
    const QVariant v = ini.value(QString::fromLatin1(k.settingsKey));
    if (v.isValid()) s.suffixes[size_t(int(k.kind) - 1)] = v.toString();
  }
  GerberOptions& o = s.options;
  o.maskOffsetPads = readOffset(ini, "LS_Offset_LA", o.maskOffsetPads);
  o.maskOffsetSmdPads = readOffset(ini, "LS_Offset_SMD", o.maskOffsetSmdPads);
  o.maskOffsetOthers = readOffset(ini, "LS_Offset_Sonstige", o.maskOffsetOthers);
  o.smdMaskOffset = readOffset(ini, "SMD_Maske_Offset", o.smdMaskOffset);
  ini.endGroup();
  return s;
}

// Writes every suffix and offset; an offset of 2997 units is stored as 30 and reads back as 3000.
void writeGerberSettings(QSettings& ini, const GerberSettings& s) {
  ini.beginGroup(kGerber);
  for (const GerberKindInfo& k : allGerberKinds())
    ini.setValue(QString::fromLatin1(k.settingsKey), s.suffixes[size_t(int(k.kind) - 1)]);
  ini.setValue(QStringLiteral("LS_Offset_LA"), storedOffset(s.options.maskOffsetPads));
  ini.setValue(QStringLiteral("LS_Offset_SMD"), storedOffset(s.options.maskOffsetSmdPads));
  ini.setValue(QStringLiteral("LS_Offset_Sonstige"), storedOffset(s.options.maskOffsetOthers));
  ini.setValue(QStringLiteral("SMD_Maske_Offset"), storedOffset(s.options.smdMaskOffset));
  ini.endGroup();
}

// MM32 is checked first, so when both MM32 and MM33 are set MM32 wins; with neither set the unit
// is inch 2.4.
ExcellonOptions readExcellonSettings(QSettings& ini) {
  ExcellonOptions o;
  ini.beginGroup(kExcellon);
  if (readBool(ini, "MM32", false)) o.format.unit = DrillUnit::Mm32;
  else if (readBool(ini, "MM33", false)) o.format.unit = DrillUnit::Mm33;
  else o.format.unit = DrillUnit::Inch24;
  o.format.deleteLeadingZeros = readBool(ini, "Zero", false);
  o.format.decimalPoint = readBool(ini, "Komma", false);
  o.m71Units = readBool(ini, "M71", false);
  o.suppressG90 = readBool(ini, "G90", false);
  o.suppressComments = readBool(ini, "Kommentare", false);
  ini.endGroup();
  return o;
}

// Each unit is written as its own 0/1 key, and exactly one of the three keys is 1.
void writeExcellonSettings(QSettings& ini, const ExcellonOptions& o) {
  ini.beginGroup(kExcellon);
  ini.setValue(QStringLiteral("MM32"), int(o.format.unit == DrillUnit::Mm32));
  ini.setValue(QStringLiteral("MM33"), int(o.format.unit == DrillUnit::Mm33));
  ini.setValue(QStringLiteral("Zoll"), int(o.format.unit == DrillUnit::Inch24));
  ini.setValue(QStringLiteral("Zero"), int(o.format.deleteLeadingZeros));
  ini.setValue(QStringLiteral("Komma"), int(o.format.decimalPoint));
  ini.setValue(QStringLiteral("M71"), int(o.m71Units));
  ini.setValue(QStringLiteral("G90"), int(o.suppressG90));
  ini.setValue(QStringLiteral("Kommentare"), int(o.suppressComments));
  ini.endGroup();
}

}  // namespace tracora
