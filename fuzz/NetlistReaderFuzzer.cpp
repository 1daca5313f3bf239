// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer targets: the netlist readers must survive any input. Built
// once per reader, with the start that selects it put before the input
// (TRACORA_NETLIST_START: "(export " for KiCad, "[\n" for Tango). A
// refusal carries a message and an empty netlist; an accepted netlist,
// written in KiCad's format, reads back the same.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "import/Netlist.h"

namespace {

bool same(const tracora::Netlist& a, const tracora::Netlist& b) {
  if (a.components.size() != b.components.size() || a.nets.size() != b.nets.size()) return false;
  for (size_t i = 0; i < a.components.size(); ++i)
    if (a.components[i].id != b.components[i].id) return false;
  for (size_t i = 0; i < a.nets.size(); ++i)
    if (a.nets[i].name != b.nets[i].name || a.nets[i].nodes != b.nets[i].nodes) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes =
      TRACORA_NETLIST_START + QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const tracora::NetlistRead r = tracora::readNetlist(bytes);
  if (!r.ok()) {
    if (r.error.isEmpty() || !r.netlist.components.empty() || !r.netlist.nets.empty()) std::abort();
    return 0;
  }
  const tracora::NetlistRead again = tracora::readNetlist(tracora::writeKicadNetlist(r.netlist));
  if (!again.ok() || !same(r.netlist, again.netlist)) std::abort();
  return 0;
}
