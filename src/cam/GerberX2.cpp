// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/GerberX2.h"

#include <QUuid>

namespace tracora {
namespace {

// Project GUIDs are name-based, so that a project keeps its GUID.
const QUuid kProjectNamespace(QStringLiteral("{6f1c2b1e-4d0a-5b7e-9c3d-2a8e7f41b9c6}"));

// Attribute fields are separated by commas and end at '*' or '%'.
std::string attributeField(const QString& s) {
  QString out = s;
  for (QChar c : {QChar(','), QChar('*'), QChar('%')}) out.replace(c, QChar('_'));
  out = out.trimmed();
  return (out.isEmpty() ? QStringLiteral("board") : out).toStdString();
}

}  // namespace

QDateTime gerberCreationTime() {
  bool ok = false;
  const qint64 epoch = qEnvironmentVariable(kSourceDateEpochVariable).trimmed().toLongLong(&ok);
  if (ok) return QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC);
  return QDateTime::currentDateTime();
}

GerberX2Info gerberX2Info(const QString& projectName, int copperLayers, std::optional<QDateTime> created) {
  GerberX2Info x2;
  x2.enabled = true;
  x2.software = "Tracora,Tracora," TRACORA_VERSION;
  const QDateTime when = created ? *created : gerberCreationTime();
  x2.creationDate = when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate).toStdString();
  if (x2.creationDate.size() == 19) x2.creationDate += "+00:00";  // UTC is written "Z" or not at all
  if (!x2.creationDate.empty() && x2.creationDate.back() == 'Z')
    x2.creationDate = x2.creationDate.substr(0, x2.creationDate.size() - 1) + "+00:00";
  x2.projectName = attributeField(projectName);
  x2.projectGuid = QUuid::createUuidV5(kProjectNamespace, QString::fromStdString(x2.projectName))
                       .toString(QUuid::WithoutBraces)
                       .toStdString();
  x2.copperLayers = copperLayers;
  return x2;
}

}  // namespace tracora
