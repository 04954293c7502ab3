#pragma once

// The merged configuration that the protocol engine runs on: spanning-tree instances ("stpi"), the
// topologies within them ("msti"), and the ports of each, all keyed by name.

#include "platform/stp/ConfigBase.h"

namespace Stp {

class PortConfig : public PortConfigBase {
 public:
  KEL_TYPE(PortConfig, PortConfigBase);
  using PortConfigBase::PortConfigBase;

  KEL_ATTRIBUTE(PortNumber, portNumber, onPortNumber);
  KEL_ATTRIBUTE(Quarn::EthAddr, addr, onAddr);
  KEL_ATTRIBUTE(PathCost, linkPathCost, onLinkPathCost);
  KEL_ATTRIBUTE(bool, portChannelGuardEligible, onPortChannelGuardEligible);
};

class MstiPortConfig : public MstiPortConfigBase {
 public:
  KEL_TYPE(MstiPortConfig, MstiPortConfigBase);
  using MstiPortConfigBase::MstiPortConfigBase;

  KEL_ATTRIBUTE(bool, enabled, onEnabled);
  KEL_ATTRIBUTE(U32, enabledNonce, onEnabledNonce);  // Of the report that the port was enabled for.
};

class MstiConfig : public MstiConfigBase {
 public:
  KEL_TYPE(MstiConfig, MstiConfigBase);
  using MstiConfigBase::MstiConfigBase;

  KEL_ATTRIBUTE(bool, enabled, onEnabled);
  KEL_ENTITIES(Kel::Name, MstiPortConfig, mstiPortConfig, onMstiPortConfig);
};

class StpiPortConfig : public StpiPortConfigBase {
 public:
  KEL_TYPE(StpiPortConfig, StpiPortConfigBase);
  using StpiPortConfigBase::StpiPortConfigBase;

  KEL_ATTRIBUTE(StpPortMode, portMode, onPortMode);
  KEL_ATTRIBUTE(Bridging::VlanIdOrNone, vlanId, onVlanId);
  KEL_ATTRIBUTE(bool, useIeeeBpdus, onUseIeeeBpdus);
  KEL_ATTRIBUTE(bool, usePvstBpdus, onUsePvstBpdus);
  KEL_ATTRIBUTE(bool, untagged, onUntagged);
  KEL_MAP(InstanceId, Kel::Ptr<MstiPortConfig>, mstiPortConfig, onMstiPortConfig);
};

class StpiConfig : public Kel::Entity {
 public:
  KEL_TYPE(StpiConfig, Kel::Entity);
  using Entity::Entity;

  KEL_ENTITIES(Kel::Name, StpiPortConfig, stpiPortConfig, onStpiPortConfig);
  KEL_ENTITIES(Kel::Name, MstiConfig, mstiConfig, onMstiConfig);
};

class Config : public ConfigBase {
 public:
  KEL_TYPE(Config, ConfigBase);
  using ConfigBase::ConfigBase;

  KEL_ATTRIBUTE(Quarn::EthAddr, bridgeAddr, onBridgeAddr);
  KEL_ATTRIBUTE(Kel::String8, bridgeName, onBridgeName);
  KEL_ATTRIBUTE(U32, migrateTime, onMigrateTime);
  KEL_ENTITIES(Kel::Name, PortConfig, portConfig, onPortConfig);
  KEL_ENTITIES(Kel::Name, StpiConfig, stpiConfig, onStpiConfig);
  KEL_ATTRIBUTE(Kel::Seconds, counterUpdateRequestTime, onCounterUpdateRequestTime);
  KEL_ATTRIBUTE(U32, rcvdInfoWhileReset, onRcvdInfoWhileReset);
  KEL_ATTRIBUTE(U8, rcvdInfoWhileExpiry, onRcvdInfoWhileExpiry);
};

}  // namespace Stp
