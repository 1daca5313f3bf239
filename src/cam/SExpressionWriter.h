// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small writer of S-expressions (the KiCad text formats): lists, bare
// words, quoted strings and numbers. Numbers are written without the locale
// in KiCad's own precision (millimetres to the nanometre, trailing zeros
// dropped), so a file reads the same on every machine.

#include <string>
#include <string_view>

namespace tracora {

class SExpressionWriter {
 public:
  // "(head": a nested list starts on a line of its own, indented.
  SExpressionWriter& open(std::string_view head);
  SExpressionWriter& close();
  SExpressionWriter& word(std::string_view bareWord);
  SExpressionWriter& quoted(std::string_view text);
  SExpressionWriter& number(double value);
  SExpressionWriter& integer(long long value);

  // (head value) and (head x y) on one line.
  SExpressionWriter& leaf(std::string_view head, double value);
  SExpressionWriter& leaf(std::string_view head, double x, double y);
  SExpressionWriter& leafWord(std::string_view head, std::string_view bareWord);
  SExpressionWriter& leafQuoted(std::string_view head, std::string_view text);

  int depth() const { return depth_; }
  // The text written so far, ending in a newline once every list is closed.
  std::string take();

 private:
  void separate();
  std::string out_;
  int depth_ = 0;
  bool fresh_ = true;  // just after "(": no blank before the next item
};

// The number as KiCad writes it: at most six decimals, no trailing zeros,
// never "-0".
std::string kicadNumber(double value);

}  // namespace tracora
