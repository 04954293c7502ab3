#pragma once

// The status of the interfaces, and the directories that list them.

#include "platform/net/EthAddr.h"
#include "platform/net/IntfEntity.h"

namespace Interface {

using EthPortId = U16;  // 0 is no port.

enum class EthSpeed : U32 {
  speedUnknown,
  speed10Mbps,
  speed100Mbps,
  speed1Gbps,
  speed10Gbps,
  speed25Gbps,
  speed40Gbps,
  speed50Gbps,
  speed100Gbps,
};
KEL_ENUM_NAMES(EthSpeed, speedUnknown, speed10Mbps, speed100Mbps, speed1Gbps, speed10Gbps,
               speed25Gbps, speed40Gbps, speed50Gbps, speed100Gbps);

class EthIntfStatus : public Quarn::IntfEntity {
 public:
  KEL_TYPE(EthIntfStatus, Quarn::IntfEntity);
  using IntfEntity::IntfEntity;

  KEL_ATTRIBUTE(EthPortId, portId, onPortId);
  KEL_ATTRIBUTE(Quarn::EthAddr, addr, onAddr);
  KEL_ATTRIBUTE(Quarn::EthAddr, routedAddr, onRoutedAddr);
};

class EthPhyIntfStatus : public EthIntfStatus {
 public:
  KEL_TYPE(EthPhyIntfStatus, EthIntfStatus);
  using EthIntfStatus::EthIntfStatus;

  KEL_ATTRIBUTE(EthSpeed, speed, onSpeed);
  KEL_ATTRIBUTE(Quarn::EthAddr, burnedInAddr, onBurnedInAddr);
};

// A link aggregation.
class EthLagIntfStatus : public EthIntfStatus {
 public:
  KEL_TYPE(EthLagIntfStatus, EthIntfStatus);
  using EthIntfStatus::EthIntfStatus;

  KEL_ATTRIBUTE(U64, speed, onSpeed);  // In Mb/s.
};

class EthIntfStatusDir : public Kel::Entity {
 public:
  KEL_TYPE(EthIntfStatusDir, Kel::Entity);
  using Entity::Entity;

  KEL_ENTITIES(Quarn::IntfId, EthIntfStatus, intfStatus, onIntfStatus);
};

// Refers to the status of every interface, wherever that lives.
class AllIntfStatusDir : public Kel::Entity {
 public:
  KEL_TYPE(AllIntfStatusDir, Kel::Entity);
  using Entity::Entity;

  KEL_MAP(Quarn::IntfId, Kel::Ptr<EthIntfStatus const>, intfStatus, onIntfStatus);
};

// The same for the interfaces of the local cell.
class AllIntfStatusLocalDir : public Kel::Entity {
 public:
  KEL_TYPE(AllIntfStatusLocalDir, Kel::Entity);
  using Entity::Entity;

  KEL_MAP(Quarn::IntfId, Kel::Ptr<EthIntfStatus const>, intfStatus, onIntfStatus);
};

}  // namespace Interface
