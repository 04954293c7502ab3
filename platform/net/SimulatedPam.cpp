#include "platform/net/SimulatedPam.h"

#include "platform/kel/Introspection.h"

namespace Quarn {

KEL_DEFINE_TYPE(SimulatedPam);

void SimulatedPam::txPkt(Pkt const& pkt) {
  if (!FrameSink::offer({name(), pkt.data()})) txFailuresInc(1);
}

}  // namespace Quarn
