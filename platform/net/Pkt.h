#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/kel/Ptr.h"

namespace Quarn {

// A packet's bytes.
class Pkt : public Kel::PtrInterface {
 public:
  // Puts that many zero bytes in front. Earlier views of the data are no longer good.
  void newSharedHeadData(std::size_t bytes) { data_.insert(data_.begin(), bytes, 0); }

  std::size_t bytes() const { return data_.size(); }
  std::span<U8> data() { return data_; }
  std::span<U8 const> data() const { return data_; }

 private:
  std::vector<U8> data_;
};

class PktManager {
 public:
  // An empty packet.
  Kel::Ptr<Pkt> newPkt() const;
};

PktManager const* globalPktManager();

}  // namespace Quarn
