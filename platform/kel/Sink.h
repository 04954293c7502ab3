#pragma once

#include <functional>
#include <utility>

namespace Kel {

// Takes the records of one kind (log lines, traces, exceptions) for as long as it lives. The newest
// sink of a kind gets them all; without one they go to standard error. Sinks may die in any order.
template <class Record>
class Sink {
 public:
  explicit Sink(std::function<void(Record const&)> take)
      : take_(std::move(take)), older_(std::exchange(newest_, this)) {}
  Sink(Sink const&) = delete;
  Sink& operator=(Sink const&) = delete;

  ~Sink() {
    Sink** link = &newest_;
    while (*link != this) link = &(*link)->older_;
    *link = older_;
  }

  // False if nobody takes the record.
  static bool offer(Record const& record) {
    if (!newest_) return false;
    newest_->take_(record);
    return true;
  }

 private:
  static inline Sink* newest_ = nullptr;

  std::function<void(Record const&)> take_;
  Sink* older_;
};

}  // namespace Kel
