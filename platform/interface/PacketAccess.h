#pragma once

// The entities along the chain that gives interfaces their packet sockets: the status manager lists
// the devices, the filter picks those that want a socket, and the socket manager opens them.

#include "platform/interface/IntfStatus.h"
#include "platform/net/Pam.h"

namespace Interface {

// The interfaces that have a network device, which is named like the interface.
class DeviceIntfStatusDir : public Kel::Entity {
 public:
  KEL_TYPE(DeviceIntfStatusDir, Kel::Entity);
  using Entity::Entity;

  KEL_MAP(Quarn::IntfId, Kel::Ptr<EthIntfStatus const>, intfStatus, onIntfStatus);
};

class PamDesiredIntfDir : public Kel::Entity {
 public:
  KEL_TYPE(PamDesiredIntfDir, Kel::Entity);
  using Entity::Entity;

  KEL_MAP(Quarn::IntfId, bool, intf, onIntf);  // The interfaces are the keys.
};

class EthDevPamCollection : public Kel::Entity {
 public:
  KEL_TYPE(EthDevPamCollection, Kel::Entity);
  using Entity::Entity;

  KEL_MAP(Quarn::IntfId, Kel::Ptr<Quarn::Pam>, intfPam, onIntfPam);
};

}  // namespace Interface
