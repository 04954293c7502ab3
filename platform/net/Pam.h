#pragma once

#include "platform/kel/Entity.h"
#include "platform/net/Pkt.h"

namespace Quarn {

// Packet access to the network device that it is named after. Never blocks.
class Pam : public Kel::Entity {
 public:
  KEL_TYPE(Pam, Kel::Entity);
  using Entity::Entity;

  // A frame that does not go out, dropped or refused, counts in `txFailures`.
  virtual void txPkt(Pkt const& pkt) = 0;

  // The next received packet, or none.
  virtual Kel::Ptr<Pkt> rxPkt() = 0;

  KEL_ATTRIBUTE(U32, readableCount, onReadableCount);  // Goes on changing while packets wait.
  KEL_PLAIN(U32, txFailures);
};

}  // namespace Quarn
