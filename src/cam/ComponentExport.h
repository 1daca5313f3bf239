// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The component data of a board as delimited text: the bill of materials
// and the placement data for assembly machines.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "model/Board.h"
#include "model/Texts.h"

namespace tracora {

// One component of the list (sorted by ID as the component list shows it).
struct ExportedComponent {
  int number = 0;  // component number
  QString id;
  QString value;
  QString rotation;  // shortest decimal form, "---" without placement data
  QString package;   // "---" without placement data
  QString comment;
  bool top = true;
  bool smd = true;
  bool usePickPlace = false;
  bool hasPosition = false;
  double x = 0;  // placement centre, board units
  double y = 0;
};

// SMD test of a component's members: at least as many SMD pads as
// through-hole pads on outer copper (none at all counts as SMD).
bool exportsAsSmd(const std::vector<const LayoutObject*>& members);
// The placement centre of component n and whether it carries placement data.
bool componentPlacementCentre(const ObjectList& objects, int n, double* x, double* y);
// The same for the members of one component, already gathered.
bool placementCentreOf(const std::vector<const LayoutObject*>& members, double* x, double* y);
// Compares IDs as the component list sorts them: prefix ignoring case, then
// the trailing number as an integer.
bool componentIdLess(const ExportedComponent& a, const ExportedComponent& b);
std::vector<ExportedComponent> exportedComponents(const Board& board);

enum class ComponentColumn { Number = 1, Id, Value, Layer, Position, Rotation, Package, Comment };

struct ComponentExportSettings {
  std::vector<ComponentColumn> columns{ComponentColumn::Number, ComponentColumn::Id, ComponentColumn::Value,
                                       ComponentColumn::Layer, ComponentColumn::Position,
                                       ComponentColumn::Rotation};
  QChar separator = QChar('\t');
  bool mil = false;
  int decimals = 2;
  bool removeZeros = false;
  bool rotationPrefix = false;
  QString topText = QStringLiteral("Top");
  QString bottomText = QStringLiteral("Bottom");
  // Filter (not stored).
  bool smd = true;
  bool throughHole = false;
  bool topSide = true;
  bool bottomSide = true;
  bool onlyPickPlace = false;
};

// X or Y in the chosen unit and format (v in board units).
QString formatCoordinate(double v, bool mil, int decimals, bool removeZeros);
bool passesFilter(const ExportedComponent& e, const ComponentExportSettings& s);
// The data rows (what the preview shows and the file holds after its
// header). `origin` is subtracted from the centres; with the board-corner
// frame pass (0, -H).
QStringList componentRows(const std::vector<ExportedComponent>& entries, const ComponentExportSettings& s,
                          double originX, double originY);
// The whole file: comment header, then the rows; CR LF line ends.
QByteArray componentFile(const std::vector<ExportedComponent>& entries, const ComponentExportSettings& s,
                         double originX, double originY, const QString& projectName, const QDateTime& when,
                         Language language);

}  // namespace tracora
