// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input files of one folder of fuzz/, its notes aside, for the replay
// tests of the readers.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

namespace tracora::test {

enum class EmptyFolder { Fails, Allowed };

// A loop over nothing would check nothing: an empty folder fails unless it is
// a crash folder of a reader the fuzzer has not broken yet.
inline QList<QByteArray> fuzzInputs(const QString& folder, EmptyFolder empty = EmptyFolder::Fails) {
  QList<QByteArray> out;
  const QDir dir(folder);
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
    if (name.endsWith(QStringLiteral(".md"))) continue;
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    out << f.readAll();
  }
  if (empty == EmptyFolder::Fails) EXPECT_FALSE(out.isEmpty()) << "no inputs in " << dir.path().toStdString();
  return out;
}

}  // namespace tracora::test
