// SPDX-License-Identifier: GPL-3.0-or-later
#include "FootprintTable.h"

#include <array>

namespace tracora::footprints {

namespace {

using F = Family;

// clang-format off
constexpr FootprintRow kRows[] = {
  // Chip resistors and capacitors (IPC-7351 nominal density).
  {"Resistors SMD", "R0402", "R?", F::Chip, 2, 1.00, 0, 0.60, 0.65, 0, 1.00, 0.50, 0, "Chip resistor 0402 (1005 metric)"},
  {"Resistors SMD", "R0603", "R?", F::Chip, 2, 1.60, 0, 0.90, 0.95, 0, 1.60, 0.80, 0, "Chip resistor 0603 (1608 metric)"},
  {"Resistors SMD", "R0805", "R?", F::Chip, 2, 1.90, 0, 1.00, 1.45, 0, 2.00, 1.25, 0, "Chip resistor 0805 (2012 metric)"},
  {"Resistors SMD", "R1206", "R?", F::Chip, 2, 3.00, 0, 1.15, 1.80, 0, 3.20, 1.60, 0, "Chip resistor 1206 (3216 metric)"},
  {"Resistors SMD", "R1210", "R?", F::Chip, 2, 3.00, 0, 1.15, 2.70, 0, 3.20, 2.50, 0, "Chip resistor 1210 (3225 metric)"},
  {"Resistors SMD", "R2512", "R?", F::Chip, 2, 6.00, 0, 1.50, 3.40, 0, 6.30, 3.20, 0, "Chip resistor 2512 (6332 metric)"},
  {"Capacitors SMD", "C0402", "C?", F::Chip, 2, 1.00, 0, 0.60, 0.65, 0, 1.00, 0.50, 0, "Chip capacitor 0402 (1005 metric)"},
  {"Capacitors SMD", "C0603", "C?", F::Chip, 2, 1.60, 0, 0.90, 0.95, 0, 1.60, 0.80, 0, "Chip capacitor 0603 (1608 metric)"},
  {"Capacitors SMD", "C0805", "C?", F::Chip, 2, 1.90, 0, 1.00, 1.45, 0, 2.00, 1.25, 0, "Chip capacitor 0805 (2012 metric)"},
  {"Capacitors SMD", "C1206", "C?", F::Chip, 2, 3.00, 0, 1.15, 1.80, 0, 3.20, 1.60, 0, "Chip capacitor 1206 (3216 metric)"},
  {"Capacitors SMD", "C1210", "C?", F::Chip, 2, 3.00, 0, 1.15, 2.70, 0, 3.20, 2.50, 0, "Chip capacitor 1210 (3225 metric)"},
  {"Capacitors SMD", "C1812", "C?", F::Chip, 2, 4.20, 0, 1.30, 3.40, 0, 4.50, 3.20, 0, "Chip capacitor 1812 (4532 metric)"},
  {"Diodes", "LED0805", "D?", F::Chip, 2, 1.90, 0, 1.00, 1.45, 0, 2.00, 1.25, 0, "Chip LED 0805"},
  {"Diodes", "LED1206", "D?", F::Chip, 2, 3.00, 0, 1.15, 1.80, 0, 3.20, 1.60, 0, "Chip LED 1206"},
  {"Diodes", "SOD-123", "D?", F::Chip, 2, 3.30, 0, 0.90, 1.20, 0, 2.70, 1.60, 0, "Diode SOD-123"},
  {"Diodes", "SMA", "D?", F::Chip, 2, 4.00, 0, 1.50, 1.70, 0, 4.30, 2.60, 0, "Diode SMA (DO-214AC)"},
  {"Diodes", "SMB", "D?", F::Chip, 2, 4.30, 0, 2.00, 2.30, 0, 4.40, 3.60, 0, "Diode SMB (DO-214AA)"},
  // Through-hole passives.
  {"Resistors THT", "R-axial-7.62", "R?", F::AxialTh, 2, 7.62, 0, 1.60, 0, 0.80, 3.60, 1.80, 0, "Axial resistor 0.25 W, 7.62 mm"},
  {"Resistors THT", "R-axial-10.16", "R?", F::AxialTh, 2, 10.16, 0, 1.60, 0, 0.80, 6.30, 2.50, 0, "Axial resistor 0.25 W, 10.16 mm"},
  {"Resistors THT", "R-axial-12.7", "R?", F::AxialTh, 2, 12.70, 0, 1.80, 0, 1.00, 9.00, 3.20, 0, "Axial resistor 0.5 W, 12.7 mm"},
  {"Diodes", "DO-41", "D?", F::AxialTh, 2, 10.16, 0, 2.00, 0, 1.10, 5.20, 2.70, 0, "Axial diode DO-41"},
  {"Capacitors THT", "C-disc-2.54", "C?", F::RadialTh, 2, 2.54, 0, 1.60, 0, 0.80, 4.50, 0, 0, "Ceramic disc capacitor, 2.54 mm"},
  {"Capacitors THT", "C-disc-5.08", "C?", F::RadialTh, 2, 5.08, 0, 1.60, 0, 0.80, 7.00, 0, 0, "Ceramic disc capacitor, 5.08 mm"},
  {"Capacitors THT", "CP-radial-D5-P2.0", "C?", F::RadialTh, 2, 2.00, 0, 1.60, 0, 0.80, 5.00, 0, 0, "Electrolytic capacitor 5 mm, 2.0 mm"},
  {"Capacitors THT", "CP-radial-D6.3-P2.5", "C?", F::RadialTh, 2, 2.50, 0, 1.60, 0, 0.80, 6.30, 0, 0, "Electrolytic capacitor 6.3 mm, 2.5 mm"},
  {"Capacitors THT", "CP-radial-D8-P3.5", "C?", F::RadialTh, 2, 3.50, 0, 1.80, 0, 0.90, 8.00, 0, 0, "Electrolytic capacitor 8 mm, 3.5 mm"},
  {"Capacitors THT", "CP-radial-D10-P5.0", "C?", F::RadialTh, 2, 5.00, 0, 2.00, 0, 1.00, 10.00, 0, 0, "Electrolytic capacitor 10 mm, 5.0 mm"},
  {"Diodes", "LED-3mm", "D?", F::RadialTh, 2, 2.54, 0, 1.80, 0, 0.90, 3.00, 0, 0, "LED 3 mm"},
  {"Diodes", "LED-5mm", "D?", F::RadialTh, 2, 2.54, 0, 1.80, 0, 0.90, 5.00, 0, 0, "LED 5 mm"},
  // Transistors and regulators.
  {"Transistors", "SOT-23", "Q?", F::Sot23, 3, 0.95, 2.20, 0.60, 1.00, 0, 2.90, 1.30, 0, "SOT-23 (TO-236)"},
  {"Transistors", "SOT-23-5", "U?", F::Sot23_5, 5, 0.95, 2.60, 0.60, 1.10, 0, 2.90, 1.60, 0, "SOT-23-5"},
  {"Transistors", "SOT-23-6", "U?", F::DualSmd, 6, 0.95, 2.60, 0.60, 1.10, 0, 2.90, 1.60, 0, "SOT-23-6"},
  {"Transistors", "SOT-223", "U?", F::Sot223, 3, 2.30, 6.30, 1.00, 2.00, 0, 6.50, 3.50, 3.30, "SOT-223 (TO-261)"},
  {"Transistors", "TO-92", "Q?", F::InlineTh, 3, 1.27, 0, 1.20, 0, 0.70, 4.80, 3.80, 0, "TO-92, inline leads"},
  {"Transistors", "TO-220", "U?", F::InlineTh, 3, 2.54, 0, 1.90, 0, 1.10, 10.00, 4.50, 0, "TO-220, standing"},
  // Small outline ICs.
  {"ICs SMD", "SOIC-8", "U?", F::DualSmd, 8, 1.27, 5.40, 0.60, 1.55, 0, 4.90, 3.90, 0, "SOIC-8, 3.9 mm body (JEDEC MS-012)"},
  {"ICs SMD", "SOIC-14", "U?", F::DualSmd, 14, 1.27, 5.40, 0.60, 1.55, 0, 8.65, 3.90, 0, "SOIC-14, 3.9 mm body"},
  {"ICs SMD", "SOIC-16", "U?", F::DualSmd, 16, 1.27, 5.40, 0.60, 1.55, 0, 9.90, 3.90, 0, "SOIC-16, 3.9 mm body"},
  {"ICs SMD", "SOIC-16W", "U?", F::DualSmd, 16, 1.27, 9.40, 0.60, 2.00, 0, 10.30, 7.50, 0, "SOIC-16, 7.5 mm body (JEDEC MS-013)"},
  {"ICs SMD", "SOIC-20W", "U?", F::DualSmd, 20, 1.27, 9.40, 0.60, 2.00, 0, 12.80, 7.50, 0, "SOIC-20, 7.5 mm body"},
  {"ICs SMD", "SOIC-24W", "U?", F::DualSmd, 24, 1.27, 9.40, 0.60, 2.00, 0, 15.40, 7.50, 0, "SOIC-24, 7.5 mm body"},
  {"ICs SMD", "SOIC-28W", "U?", F::DualSmd, 28, 1.27, 9.40, 0.60, 2.00, 0, 17.90, 7.50, 0, "SOIC-28, 7.5 mm body"},
  {"ICs SMD", "TSSOP-8", "U?", F::DualSmd, 8, 0.65, 5.80, 0.40, 1.45, 0, 3.00, 4.40, 0, "TSSOP-8, 4.4 mm body (JEDEC MO-153)"},
  {"ICs SMD", "TSSOP-14", "U?", F::DualSmd, 14, 0.65, 5.80, 0.40, 1.45, 0, 5.00, 4.40, 0, "TSSOP-14, 4.4 mm body"},
  {"ICs SMD", "TSSOP-16", "U?", F::DualSmd, 16, 0.65, 5.80, 0.40, 1.45, 0, 5.00, 4.40, 0, "TSSOP-16, 4.4 mm body"},
  {"ICs SMD", "TSSOP-20", "U?", F::DualSmd, 20, 0.65, 5.80, 0.40, 1.45, 0, 6.50, 4.40, 0, "TSSOP-20, 4.4 mm body"},
  {"ICs SMD", "TSSOP-24", "U?", F::DualSmd, 24, 0.65, 5.80, 0.40, 1.45, 0, 7.80, 4.40, 0, "TSSOP-24, 4.4 mm body"},
  {"ICs SMD", "TSSOP-28", "U?", F::DualSmd, 28, 0.65, 5.80, 0.40, 1.45, 0, 9.70, 4.40, 0, "TSSOP-28, 4.4 mm body"},
  // Quad flat packages.
  {"ICs SMD", "LQFP-32", "U?", F::QuadSmd, 32, 0.80, 8.40, 0.55, 1.50, 0, 7.00, 7.00, 0, "LQFP-32, 7 x 7 mm (JEDEC MS-026)"},
  {"ICs SMD", "LQFP-44", "U?", F::QuadSmd, 44, 0.80, 11.40, 0.55, 1.50, 0, 10.00, 10.00, 0, "LQFP-44, 10 x 10 mm"},
  {"ICs SMD", "LQFP-48", "U?", F::QuadSmd, 48, 0.50, 8.40, 0.30, 1.50, 0, 7.00, 7.00, 0, "LQFP-48, 7 x 7 mm"},
  {"ICs SMD", "LQFP-64", "U?", F::QuadSmd, 64, 0.50, 11.40, 0.30, 1.50, 0, 10.00, 10.00, 0, "LQFP-64, 10 x 10 mm"},
  {"ICs SMD", "LQFP-100", "U?", F::QuadSmd, 100, 0.50, 15.40, 0.30, 1.50, 0, 14.00, 14.00, 0, "LQFP-100, 14 x 14 mm"},
  {"ICs SMD", "LQFP-144", "U?", F::QuadSmd, 144, 0.50, 21.40, 0.30, 1.50, 0, 20.00, 20.00, 0, "LQFP-144, 20 x 20 mm"},
  {"ICs SMD", "QFN-16-3x3", "U?", F::QuadSmd, 16, 0.50, 2.90, 0.30, 0.80, 0, 3.00, 3.00, 1.70, "QFN-16, 3 x 3 mm (JEDEC MO-220)"},
  {"ICs SMD", "QFN-20-4x4", "U?", F::QuadSmd, 20, 0.50, 3.90, 0.30, 0.80, 0, 4.00, 4.00, 2.60, "QFN-20, 4 x 4 mm"},
  {"ICs SMD", "QFN-24-4x4", "U?", F::QuadSmd, 24, 0.50, 3.90, 0.30, 0.80, 0, 4.00, 4.00, 2.60, "QFN-24, 4 x 4 mm"},
  {"ICs SMD", "QFN-32-5x5", "U?", F::QuadSmd, 32, 0.50, 4.90, 0.30, 0.80, 0, 5.00, 5.00, 3.40, "QFN-32, 5 x 5 mm"},
  {"ICs SMD", "QFN-48-7x7", "U?", F::QuadSmd, 48, 0.50, 6.90, 0.30, 0.80, 0, 7.00, 7.00, 5.20, "QFN-48, 7 x 7 mm"},
  // Dual in-line packages (JEDEC MS-001 / MS-010).
  {"ICs THT", "DIP-8", "U?", F::DualTh, 8, 2.54, 7.62, 1.60, 0, 0.80, 9.40, 6.40, 0, "DIP-8, 7.62 mm rows"},
  {"ICs THT", "DIP-14", "U?", F::DualTh, 14, 2.54, 7.62, 1.60, 0, 0.80, 19.10, 6.40, 0, "DIP-14, 7.62 mm rows"},
  {"ICs THT", "DIP-16", "U?", F::DualTh, 16, 2.54, 7.62, 1.60, 0, 0.80, 19.30, 6.40, 0, "DIP-16, 7.62 mm rows"},
  {"ICs THT", "DIP-18", "U?", F::DualTh, 18, 2.54, 7.62, 1.60, 0, 0.80, 22.90, 6.40, 0, "DIP-18, 7.62 mm rows"},
  {"ICs THT", "DIP-20", "U?", F::DualTh, 20, 2.54, 7.62, 1.60, 0, 0.80, 24.90, 6.40, 0, "DIP-20, 7.62 mm rows"},
  {"ICs THT", "DIP-24", "U?", F::DualTh, 24, 2.54, 7.62, 1.60, 0, 0.80, 31.80, 6.40, 0, "DIP-24, 7.62 mm rows"},
  {"ICs THT", "DIP-28", "U?", F::DualTh, 28, 2.54, 7.62, 1.60, 0, 0.80, 35.10, 6.40, 0, "DIP-28, 7.62 mm rows"},
  {"ICs THT", "DIP-24W", "U?", F::DualTh, 24, 2.54, 15.24, 1.60, 0, 0.80, 31.80, 13.70, 0, "DIP-24, 15.24 mm rows"},
  {"ICs THT", "DIP-28W", "U?", F::DualTh, 28, 2.54, 15.24, 1.60, 0, 0.80, 35.60, 13.70, 0, "DIP-28, 15.24 mm rows"},
  {"ICs THT", "DIP-40", "U?", F::DualTh, 40, 2.54, 15.24, 1.60, 0, 0.80, 52.10, 13.70, 0, "DIP-40, 15.24 mm rows"},
  // Pin headers 2.54 mm.
  {"Connectors", "PinHeader-1x02", "J?", F::InlineTh, 2, 2.54, 0, 1.70, 0, 1.00, 5.08, 2.54, 0, "Pin header 1 x 2, 2.54 mm"},
  {"Connectors", "PinHeader-1x03", "J?", F::InlineTh, 3, 2.54, 0, 1.70, 0, 1.00, 7.62, 2.54, 0, "Pin header 1 x 3, 2.54 mm"},
  {"Connectors", "PinHeader-1x04", "J?", F::InlineTh, 4, 2.54, 0, 1.70, 0, 1.00, 10.16, 2.54, 0, "Pin header 1 x 4, 2.54 mm"},
  {"Connectors", "PinHeader-1x05", "J?", F::InlineTh, 5, 2.54, 0, 1.70, 0, 1.00, 12.70, 2.54, 0, "Pin header 1 x 5, 2.54 mm"},
  {"Connectors", "PinHeader-1x06", "J?", F::InlineTh, 6, 2.54, 0, 1.70, 0, 1.00, 15.24, 2.54, 0, "Pin header 1 x 6, 2.54 mm"},
  {"Connectors", "PinHeader-1x08", "J?", F::InlineTh, 8, 2.54, 0, 1.70, 0, 1.00, 20.32, 2.54, 0, "Pin header 1 x 8, 2.54 mm"},
  {"Connectors", "PinHeader-1x10", "J?", F::InlineTh, 10, 2.54, 0, 1.70, 0, 1.00, 25.40, 2.54, 0, "Pin header 1 x 10, 2.54 mm"},
  {"Connectors", "PinHeader-1x12", "J?", F::InlineTh, 12, 2.54, 0, 1.70, 0, 1.00, 30.48, 2.54, 0, "Pin header 1 x 12, 2.54 mm"},
  {"Connectors", "PinHeader-2x03", "J?", F::Header2, 6, 2.54, 2.54, 1.70, 0, 1.00, 7.62, 5.08, 0, "Pin header 2 x 3, 2.54 mm"},
  {"Connectors", "PinHeader-2x04", "J?", F::Header2, 8, 2.54, 2.54, 1.70, 0, 1.00, 10.16, 5.08, 0, "Pin header 2 x 4, 2.54 mm"},
  {"Connectors", "PinHeader-2x05", "J?", F::Header2, 10, 2.54, 2.54, 1.70, 0, 1.00, 12.70, 5.08, 0, "Pin header 2 x 5, 2.54 mm"},
  {"Connectors", "PinHeader-2x07", "J?", F::Header2, 14, 2.54, 2.54, 1.70, 0, 1.00, 17.78, 5.08, 0, "Pin header 2 x 7, 2.54 mm"},
  {"Connectors", "PinHeader-2x08", "J?", F::Header2, 16, 2.54, 2.54, 1.70, 0, 1.00, 20.32, 5.08, 0, "Pin header 2 x 8, 2.54 mm"},
  {"Connectors", "PinHeader-2x10", "J?", F::Header2, 20, 2.54, 2.54, 1.70, 0, 1.00, 25.40, 5.08, 0, "Pin header 2 x 10, 2.54 mm"},
  {"Connectors", "PinHeader-2x20", "J?", F::Header2, 40, 2.54, 2.54, 1.70, 0, 1.00, 50.80, 5.08, 0, "Pin header 2 x 20, 2.54 mm"},
  {"Connectors", "Terminal-2-5.08", "J?", F::InlineTh, 2, 5.08, 0, 2.60, 0, 1.30, 10.16, 8.00, 0, "Screw terminal 2 pins, 5.08 mm"},
  {"Connectors", "Terminal-3-5.08", "J?", F::InlineTh, 3, 5.08, 0, 2.60, 0, 1.30, 15.24, 8.00, 0, "Screw terminal 3 pins, 5.08 mm"},
  {"Connectors", "Terminal-2-3.5", "J?", F::InlineTh, 2, 3.50, 0, 2.20, 0, 1.10, 7.00, 7.00, 0, "Screw terminal 2 pins, 3.5 mm"},
  {"Connectors", "Terminal-3-3.5", "J?", F::InlineTh, 3, 3.50, 0, 2.20, 0, 1.10, 10.50, 7.00, 0, "Screw terminal 3 pins, 3.5 mm"},
  {"Connectors", "USB-B", "J?", F::UsbB, 4, 2.50, 2.00, 1.70, 0, 0.92, 12.00, 16.50, 2.30, "USB type B receptacle, through-hole"},
  {"Connectors", "Micro-USB-B", "J?", F::MicroUsb, 5, 0.65, 0, 0.40, 1.35, 0, 7.50, 5.00, 0, "Micro USB B receptacle, SMD"},
  // Crystals.
  {"Crystals", "HC-49", "Y?", F::AxialTh, 2, 4.88, 0, 1.60, 0, 0.80, 11.00, 4.60, 0, "Crystal HC-49/U"},
  {"Crystals", "Crystal-3225", "Y?", F::Crystal4, 4, 2.20, 1.60, 1.40, 1.20, 0, 3.20, 2.50, 0, "Crystal 3.2 x 2.5 mm, 4 pads"},
};
// clang-format on

}  // namespace

std::span<const FootprintRow> footprintTable() { return kRows; }

}  // namespace tracora::footprints
