#include "platform/net/IntfId.h"

#include <ostream>

namespace Quarn {

IntfId const CpuIntfId::cpu("Cpu");
IntfId const CpuIntfId::peerCpu("PeerCpu");

std::ostream& operator<<(std::ostream& out, IntfId const& intfId) {
  return out << intfId.stringValue();
}

}  // namespace Quarn
