// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Little-endian byte reading and writing for our binary files.
//
// The reader checks every access against the bytes that remain and throws
// ReadFailure instead of reading past the end, so a hostile file can never
// make us allocate or read more than it holds.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace tracora {

struct ReadFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ByteReader {
 public:
  ByteReader(const char* data, size_t size) : data_(reinterpret_cast<const unsigned char*>(data)), size_(size) {}

  size_t position() const { return pos_; }
  size_t remaining() const { return size_ - pos_; }
  bool atEnd() const { return pos_ == size_; }

  void need(size_t n) const {
    if (n > remaining()) throw ReadFailure("the file ends early");
  }
  // A count read from the file, checked against the bytes that remain:
  // every item takes at least minItemBytes.
  size_t count(std::int64_t n, size_t minItemBytes, const char* what) const {
    if (n < 0) badCount("negative count of ", what, "");
    if (minItemBytes && static_cast<std::uint64_t>(n) > remaining() / minItemBytes)
      badCount("count of ", what, " larger than the file");
    return static_cast<size_t>(n);
  }

  const unsigned char* take(size_t n) {
    need(n);
    const unsigned char* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  void skip(size_t n) { take(n); }

  std::uint8_t u8() { return *take(1); }
  std::int16_t i16() { return get<std::int16_t>(); }
  std::uint16_t u16() { return get<std::uint16_t>(); }
  std::int32_t i32() { return get<std::int32_t>(); }
  std::uint32_t u32() { return get<std::uint32_t>(); }
  float f32() { return get<float>(); }
  double f64() { return get<double>(); }

  // int32 length, then the bytes; at most maxBytes.
  std::string countedString(size_t maxBytes) {
    const std::int32_t n = i32();
    if (n <= 0) return {};
    if (static_cast<size_t>(n) > maxBytes) throw ReadFailure("a text longer than the format allows");
    const unsigned char* p = take(static_cast<size_t>(n));
    return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
  }
  // A length byte and `room` bytes; a length larger than the room is clamped.
  std::string shortString(size_t room) {
    const unsigned char* p = take(room + 1);
    const size_t n = std::min<size_t>(p[0], room);
    return std::string(reinterpret_cast<const char*>(p + 1), n);
  }

 private:
  // Kept out of line: the message is built only for a damaged file, and the
  // checks of the counts stay small enough to be inlined into the loops.
  [[noreturn, gnu::noinline, gnu::cold]] static void badCount(const char* before, const char* what, const char* after) {
    throw ReadFailure(std::string(before) + what + after);
  }

  template <class T>
  T get() {
    T v;
    std::memcpy(&v, take(sizeof(T)), sizeof(T));  // hosts are little-endian
    return v;
  }

  const unsigned char* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Reads fields out of a fixed-size record at given offsets.
class RecordView {
 public:
  explicit RecordView(const unsigned char* p) : p_(p) {}
  std::uint8_t u8(size_t at) const { return p_[at]; }
  std::int16_t i16(size_t at) const { return get<std::int16_t>(at); }
  std::uint16_t u16(size_t at) const { return get<std::uint16_t>(at); }
  std::int32_t i32(size_t at) const { return get<std::int32_t>(at); }
  std::uint32_t u32(size_t at) const { return get<std::uint32_t>(at); }
  float f32(size_t at) const { return get<float>(at); }
  double f64(size_t at) const { return get<double>(at); }
  std::string shortString(size_t at, size_t room) const {
    const size_t n = std::min<size_t>(p_[at], room);
    return std::string(reinterpret_cast<const char*>(p_ + at + 1), n);
  }

 private:
  template <class T>
  T get(size_t at) const {
    T v;
    std::memcpy(&v, p_ + at, sizeof(T));
    return v;
  }
  const unsigned char* p_;
};

class ByteWriter {
 public:
  std::string& bytes() { return out_; }
  void reserve(size_t n) { out_.reserve(n); }

  void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void i32(std::int32_t v) { put(v); }
  void u32(std::uint32_t v) { put(v); }
  void f32(float v) { put(v); }
  void f64(double v) { put(v); }
  void raw(const void* p, size_t n) { out_.append(static_cast<const char*>(p), n); }
  void zeros(size_t n) { out_.append(n, '\0'); }

  void countedString(const std::string& s, size_t maxBytes) {
    const size_t n = std::min(s.size(), maxBytes);
    i32(static_cast<std::int32_t>(n));
    out_.append(s.data(), n);
  }
  void shortString(const std::string& s, size_t room) {
    const size_t n = std::min(s.size(), room);
    u8(static_cast<std::uint8_t>(n));
    out_.append(s.data(), n);
    zeros(room - n);
  }

 private:
  template <class T>
  void put(T v) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out_.append(b, sizeof(T));
  }
  std::string out_;
};

// Writes fields into a fixed-size record at given offsets.
class RecordBuilder {
 public:
  explicit RecordBuilder(unsigned char* p) : p_(p) {}
  template <class T>
  void put(size_t at, T v) {
    std::memcpy(p_ + at, &v, sizeof(T));
  }
  void shortString(size_t at, const std::string& s, size_t room) {
    const size_t n = std::min(s.size(), room);
    p_[at] = static_cast<unsigned char>(n);
    std::memcpy(p_ + at + 1, s.data(), n);
  }

 private:
  unsigned char* p_;
};

}  // namespace tracora
