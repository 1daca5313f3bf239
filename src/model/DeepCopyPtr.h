// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An owning pointer that copies what it points to, for optional parts of a
// record that is copied by value.

#include <memory>

namespace tracora {

template <class T>
class DeepCopyPtr {
 public:
  DeepCopyPtr() = default;
  DeepCopyPtr(const DeepCopyPtr& other) : p_(other.p_ ? std::make_unique<T>(*other.p_) : nullptr) {}
  DeepCopyPtr& operator=(const DeepCopyPtr& other) {
    if (this != &other) p_ = other.p_ ? std::make_unique<T>(*other.p_) : nullptr;
    return *this;
  }
  DeepCopyPtr(DeepCopyPtr&&) noexcept = default;
  DeepCopyPtr& operator=(DeepCopyPtr&&) noexcept = default;

  T* get() const { return p_.get(); }
  explicit operator bool() const { return p_ != nullptr; }
  T& ensure() {
    if (!p_) p_ = std::make_unique<T>();
    return *p_;
  }
  void reset() { p_.reset(); }

 private:
  std::unique_ptr<T> p_;
};

}  // namespace tracora
