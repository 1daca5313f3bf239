// SPDX-License-Identifier: GPL-3.0-or-later
// tracora-generate: writes a generated project file.
//
//   tracora-generate [--objects N] [--boards B] [--seed S] [--single-layer] OUT.trc6

#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "generator/BoardGenerator.h"
#include "io/ProjectFile.h"

namespace {

// Prints the option summary to stderr and returns 2, the exit status main gives for every bad
// command line.
int usage() {
  std::fprintf(stderr,
               "usage: tracora-generate [--objects N] [--boards B] [--seed S] [--single-layer] OUT.trc6\n"
               "  --objects N     objects over all boards (default 1000)\n"
               "  --boards B      number of boards (default 1)\n"
               "  --seed S        random seed (default 1)\n"
               "  --single-layer  no multilayer boards\n");
  return 2;
}

// Accepts only a whole decimal number from 0 to max: errno catches overflow, end == text catches
// no digits, *end catches trailing characters, and the '-' test rejects the negatives that
// strtoull would otherwise wrap. On failure out is left unchanged.
bool parseNumber(const char* text, unsigned long long max, unsigned long long& out) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text, &end, 10);
  if (errno || end == text || *end || v > max || text[0] == '-') return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  tracora::gen::GeneratorOptions opts;
  const char* out = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    unsigned long long v = 0;
    // Steps i past the value even when it fails to parse, and fails when the option is the last
    // argument.
    auto value = [&](unsigned long long max) { return i + 1 < argc && parseNumber(argv[++i], max, v); };
    if (arg == "--objects") {
      if (!value(100000000ULL)) return usage();
      opts.objects = v;
    } else if (arg == "--boards") {
      // Zero boards is rejected like a bad number.
      if (!value(1000) || v == 0) return usage();
      opts.boards = int(v);
    } else if (arg == "--seed") {
      if (!value(0xFFFFFFFFULL)) return usage();
      opts.seed = std::uint32_t(v);
    } else if (arg == "--single-layer") {
      opts.multilayer = false;
    } else if (!arg.empty() && arg[0] != '-' && !out) {
      out = argv[i];
    } else {
      return usage();
    }
  }
  if (!out) return usage();

  tracora::Project project = tracora::gen::generateProject(opts);
  QString error;
  // A failed save exits with 1, which sets it apart from the usage status 2.
  if (!tracora::saveProjectFile(project, QString::fromLocal8Bit(out), false, tracora::Language::English, &error)) {
    std::fprintf(stderr, "tracora-generate: %s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
