#pragma once

// What the protocol engine reports, and what the topology agent tells it in return.

#include "platform/bridging/VlanId.h"
#include "platform/net/IntfEntity.h"
#include "platform/stp/Types.h"

namespace Stp {

class MstiPortStatus : public Kel::Entity {
 public:
  KEL_TYPE(MstiPortStatus, Kel::Entity);
  using Entity::Entity;

  KEL_ATTRIBUTE(PortState, state, onState);
  KEL_ATTRIBUTE(U32, fdbFlush, onFdbFlush);
};

class MstiStatus : public Kel::Entity {
 public:
  KEL_TYPE(MstiStatus, Kel::Entity);
  KEL_BUILT_FROM(name, instanceId);

  explicit MstiStatus(Kel::Name name, InstanceId instanceId = 0)
      : Entity(std::move(name)), instanceId_(instanceId) {}

  KEL_READONLY(InstanceId, instanceId);
  KEL_ENTITIES(Kel::Name, MstiPortStatus, mstiPortStatus, onMstiPortStatus);
};

class StpiStatus : public Kel::Entity {
 public:
  KEL_TYPE(StpiStatus, Kel::Entity);
  using Entity::Entity;

  KEL_ENTITIES(Kel::Name, MstiStatus, mstiStatus, onMstiStatus);
};

// Where one agent acknowledges the engine's stability counter.
class StableCounterSyncer : public Kel::Entity {
 public:
  KEL_TYPE(StableCounterSyncer, Kel::Entity);
  using Entity::Entity;

  KEL_ATTRIBUTE(U32, stableCounterSynced, onStableCounterSynced);
};

// The VLANs on which each side of a pair forwards. Named after the primary interface.
class BackupIntfStatus : public Kel::Entity {
 public:
  KEL_TYPE(BackupIntfStatus, Kel::Entity);
  KEL_BUILT_FROM(name, backupIntfName);

  BackupIntfStatus(Kel::Name name, Kel::String8 backupIntfName)
      : Entity(std::move(name)), backupIntfName_(std::move(backupIntfName)) {}

  KEL_READONLY(Kel::String8, backupIntfName);
  KEL_MAP(Bridging::VlanId, bool, primaryActiveVlan, onPrimaryActiveVlan);
  KEL_MAP(Bridging::VlanId, bool, backupActiveVlan, onBackupActiveVlan);
};

// The VLANs of an interface on the border between an MST and a per-VLAN region.
class VlanMembership : public Quarn::IntfEntity {
 public:
  KEL_TYPE(VlanMembership, Quarn::IntfEntity);
  using IntfEntity::IntfEntity;

  KEL_MAP(Bridging::VlanId, bool, vids, onVids);
};

class Status : public Kel::Entity {
 public:
  KEL_TYPE(Status, Kel::Entity);
  using Entity::Entity;

  KEL_ENTITIES(Kel::Name, StpiStatus, stpiStatus, onStpiStatus);
  KEL_ATTRIBUTE(U32, stableCounter, onStableCounter);
  KEL_ENTITIES(Kel::Name, StableCounterSyncer, stableCounterSyncer, onStableCounterSyncer);
  KEL_ENTITIES(Kel::Name, BackupIntfStatus, backupIntfStatus, onBackupIntfStatus);
  KEL_ATTRIBUTE(bool, mstPvstBorderEffective, onMstPvstBorderEffective);
  KEL_MAP(Quarn::IntfId, bool, vlanMembershipDesired, onVlanMembershipDesired);
  KEL_ENTITIES(Quarn::IntfId, VlanMembership, vlanMembership, onVlanMembership);
};

}  // namespace Stp
