// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kind of part a KiCad footprint is for, as the prefix of its
// reference ("R", "U", "J"): the footprint's own reference when it names
// one, else KiCad's library the footprint comes from ("Resistor_SMD"),
// else the footprint's name ("R_0603..."), else "U".

#include <string>

namespace tracora {

// reference: the footprint's reference text ("REF**" names none);
// library: its library's name without ".pretty" (may be empty).
std::string kicadReferencePrefix(const std::string& reference, const std::string& library, const std::string& footprint);

}  // namespace tracora
