#pragma once

#include "platform/kel/Sink.h"
#include "platform/net/Pam.h"

namespace Quarn {

struct SentFrame {
  Kel::Name const& device;
  std::span<U8 const> bytes;
};

using FrameSink = Kel::Sink<SentFrame>;

// Hands its frames to the frame sink, and drops them while there is none. Receives nothing.
class SimulatedPam : public Pam {
 public:
  KEL_TYPE(SimulatedPam, Pam);
  using Pam::Pam;

  void txPkt(Pkt const& pkt) override;
  Kel::Ptr<Pkt> rxPkt() override { return nullptr; }
};

}  // namespace Quarn
