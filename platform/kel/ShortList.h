#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace Kel {

// A few values kept in place, and any more on the heap.
template <class T, std::size_t inPlace>
class ShortList {
 public:
  void push(T value) {
    if (size_ < inPlace) {
      first_[size_] = std::move(value);
    } else {
      more_.push_back(std::move(value));
    }
    ++size_;
  }
  std::size_t size() const { return size_; }
  T& operator[](std::size_t at) { return at < inPlace ? first_[at] : more_[at - inPlace]; }
  T const& operator[](std::size_t at) const {
    return at < inPlace ? first_[at] : more_[at - inPlace];
  }

 private:
  std::array<T, inPlace> first_{};
  std::vector<T> more_;
  std::size_t size_ = 0;
};

}  // namespace Kel
