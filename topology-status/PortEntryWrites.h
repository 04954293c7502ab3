#pragma once

#include <vector>

#include "platform/interface/IntfStatus.h"
#include "platform/stp/Config.h"

namespace Stp::VellocAgent {

// What the topologies' machines last wrote into each port entry from its interface's status: the
// port number, address, path cost and aggregation flag, which are the same in every topology. The
// entries are kept by port number. Until the port entry or the status changes, or another status
// or bridge address takes their place, writing them again would change nothing.
class PortEntryWrites {
 public:
  struct Written {
    Kel::Ptr<PortConfig const> port;
    Kel::Ptr<Interface::EthIntfStatus const> status;
    U32 portChanges = 0;
    U32 statusChanges = 0;
    Quarn::EthAddr bridgeAddr;
    bool isLag = false;
  };

  // What was written, if the port entry still holds what the status and bridge address give it.
  Written const* current(PortConfig const& port, Interface::EthIntfStatus const& status,
                         Quarn::EthAddr const& bridgeAddr) const {
    U32 const number = status.portId();
    if (number >= written_.size()) return nullptr;
    Written const& last = written_[number];
    bool const isCurrent = last.port.get() == &port && last.status.get() == &status &&
                           last.portChanges == port.changeCount() &&
                           last.statusChanges == status.changeCount() &&
                           last.bridgeAddr == bridgeAddr;
    return isCurrent ? &last : nullptr;
  }

  // After the port entry has been written from the status; its port number is the status's.
  void wroteFrom(PortConfig const& port, Interface::EthIntfStatus const& status,
                 Quarn::EthAddr const& bridgeAddr, bool isLag) {
    U32 const number = status.portId();
    if (number >= written_.size()) written_.resize(number + 1);
    written_[number] = {&port,      &status, port.changeCount(), status.changeCount(),
                        bridgeAddr, isLag};
  }

 private:
  std::vector<Written> written_;
};

}  // namespace Stp::VellocAgent
