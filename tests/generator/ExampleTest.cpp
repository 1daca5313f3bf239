// SPDX-License-Identifier: GPL-3.0-or-later
// The bundled example project must stay readable and show what a layout
// looks like: several boards and components named the usual way.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "io/ProjectFile.h"

namespace tracora {
namespace {

TEST(BundledExample, ReadsWithNamedComponentsOnEveryBoard) {
  const ReadResult r = readProjectFile(QStringLiteral(TRACORA_EXAMPLE_FILE));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.project->version, 6);
  ASSERT_GE(r.project->boards.size(), 2u);
  std::set<std::string> ids;
  for (const auto& board : r.project->boards) {
    size_t components = 0;
    for (const LayoutObject& o : board->objects) {
      if (o.isIdText()) {
        ids.insert(o.text);
        ++components;
      }
    }
    EXPECT_GT(components, 5u) << board->name;
  }
  for (const char* id : {"R1", "C1", "U1"}) EXPECT_TRUE(ids.count(id)) << id;
}

}  // namespace
}  // namespace tracora
