// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/SExpressionWriter.h"

#include <charconv>
#include <cmath>

namespace tracora {

// The value is written fixed with six decimals, then trailing zeros and a bare dot are stripped:
// 1.500000 gives "1.5" and 2.000000 gives "2". -0.0000001 gives "-0.000000", then "-0", and ends
// as "0". Non-finite values and a failed conversion give "0".
std::string kicadNumber(double value) {
  if (!std::isfinite(value)) return "0";
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  if (ec != std::errc()) return "0";
  std::string text(buffer, end);
  const size_t dot = text.find('.');
  if (dot != std::string::npos) {
    size_t last = text.find_last_not_of('0');
    if (last == dot) --last;
    text.erase(last + 1);
  }
  if (text == "-0") text = "0";
  return text;
}

// Puts one blank between items, but none at the start or right after an opening with an empty
// head.
void SExpressionWriter::separate() {
  if (!fresh_) out_ += ' ';
  fresh_ = false;
}

SExpressionWriter& SExpressionWriter::open(std::string_view head) {
  // Only a nested list breaks the line, indented two spaces per open level.
  if (depth_ > 0) {
    out_ += '\n';
    out_.append(size_t(depth_) * 2, ' ');
  }
  out_ += '(';
  out_ += head;
  fresh_ = head.empty();
  ++depth_;
  return *this;
}

SExpressionWriter& SExpressionWriter::close() {
  if (depth_ == 0) return *this;
  out_ += ')';
  // Closing the outermost list ends the line. A close with nothing open is ignored.
  if (--depth_ == 0) out_ += '\n';
  fresh_ = false;
  return *this;
}

SExpressionWriter& SExpressionWriter::word(std::string_view bareWord) {
  separate();
  out_ += bareWord;
  return *this;
}

SExpressionWriter& SExpressionWriter::quoted(std::string_view text) {
  separate();
  out_ += '"';
  // Quote and backslash get a backslash in front, a newline becomes a backslash and n, and
  // carriage returns are dropped.
  for (char c : text) {
    if (c == '"' || c == '\\') out_ += '\\';
    if (c == '\n') {
      out_ += "\\n";
      continue;
    }
    if (c == '\r') continue;
    out_ += c;
  }
  out_ += '"';
  return *this;
}

SExpressionWriter& SExpressionWriter::number(double value) { return word(kicadNumber(value)); }

SExpressionWriter& SExpressionWriter::integer(long long value) { return word(std::to_string(value)); }

// A leaf stays on its parent's line.
SExpressionWriter& SExpressionWriter::leaf(std::string_view head, double value) {
  separate();
  out_ += '(';
  out_ += head;
  out_ += ' ';
  out_ += kicadNumber(value);
  out_ += ')';
  return *this;
}

SExpressionWriter& SExpressionWriter::leaf(std::string_view head, double x, double y) {
  separate();
  out_ += '(';
  out_ += head;
  out_ += ' ';
  out_ += kicadNumber(x);
  out_ += ' ';
  out_ += kicadNumber(y);
  out_ += ')';
  return *this;
}

SExpressionWriter& SExpressionWriter::leafWord(std::string_view head, std::string_view bareWord) {
  separate();
  out_ += '(';
  out_ += head;
  out_ += ' ';
  out_ += bareWord;
  out_ += ')';
  return *this;
}

SExpressionWriter& SExpressionWriter::leafQuoted(std::string_view head, std::string_view text) {
  separate();
  out_ += '(';
  out_ += head;
  // With fresh_ cleared, quoted() puts a blank between the head and the string.
  fresh_ = false;
  quoted(text);
  out_ += ')';
  return *this;
}

// Depth and the fresh flag are reset too, so the writer can start a new text.
std::string SExpressionWriter::take() {
  std::string text = std::move(out_);
  out_.clear();
  depth_ = 0;
  fresh_ = true;
  return text;
}

}  // namespace tracora
