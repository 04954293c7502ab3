#include "platform/net/Pkt.h"

namespace Quarn {

Kel::Ptr<Pkt> PktManager::newPkt() const { return Kel::make<Pkt>(); }

PktManager const* globalPktManager() {
  static constexpr PktManager manager;
  return &manager;
}

}  // namespace Quarn
