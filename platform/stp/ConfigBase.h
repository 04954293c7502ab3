#pragma once

// The settings that the configuration inputs and the merged configuration have in common.

#include "platform/bridging/VlanId.h"
#include "platform/kel/Entity.h"
#include "platform/net/EthAddr.h"
#include "platform/stp/Types.h"

namespace Stp {

class PortConfigBase : public Kel::Entity {
 public:
  KEL_TYPE(PortConfigBase, Kel::Entity);
  using Entity::Entity;

  KEL_ATTRIBUTE(PathCost, extPathCost, onExtPathCost);
  KEL_ATTRIBUTE(U32, defaultAdminPointToPoint, onDefaultAdminPointToPoint);
  KEL_ATTRIBUTE(U32, adminPointToPointMac, onAdminPointToPointMac);
  KEL_ATTRIBUTE(bool, adminEdgePort, onAdminEdgePort);
  KEL_ATTRIBUTE(bool, autoEdgePort, onAutoEdgePort);
  KEL_ATTRIBUTE(bool, networkPort, onNetworkPort);
  KEL_ATTRIBUTE(U16, mcheckVer, onMcheckVer);
  KEL_ATTRIBUTE(U32, bpduguard, onBpduguard);
  KEL_ATTRIBUTE(U32, bpdufilter, onBpdufilter);
  KEL_ATTRIBUTE(U32, guard, onGuard);
  KEL_ATTRIBUTE(U32, rateLimitEnabled, onRateLimitEnabled);
  KEL_ATTRIBUTE(Kel::Seconds, rateLimitInterval, onRateLimitInterval);
  KEL_ATTRIBUTE(U32, rateLimitMaxCount, onRateLimitMaxCount);
  KEL_ATTRIBUTE(U8, portPriority, onPortPriority);
  KEL_ATTRIBUTE(U32, spanTreeLogging, onSpanTreeLogging);
  KEL_ATTRIBUTE(bool, acceptTaggedPdu, onAcceptTaggedPdu);
  KEL_ATTRIBUTE(U16, allowedTag, onAllowedTag);
};

class StpiPortConfigBase : public Kel::Entity {
 public:
  KEL_TYPE(StpiPortConfigBase, Kel::Entity);
  using Entity::Entity;

  KEL_ATTRIBUTE(PathCost, extPathCost, onExtPathCost);
};

class MstiPortConfigBase : public Kel::Entity {
 public:
  KEL_TYPE(MstiPortConfigBase, Kel::Entity);
  using Entity::Entity;

  KEL_ATTRIBUTE(PathCost, intPathCost, onIntPathCost);
  KEL_ATTRIBUTE(U8, portPriority, onPortPriority);
};

class MstiConfigBase : public Kel::Entity {
 public:
  KEL_TYPE(MstiConfigBase, Kel::Entity);
  KEL_BUILT_FROM(name, instanceId);

  explicit MstiConfigBase(Kel::Name name, InstanceId instanceId = 0)
      : Entity(std::move(name)), instanceId_(instanceId) {}

  KEL_READONLY(InstanceId, instanceId);
  KEL_ATTRIBUTE(U16, bridgePriority, onBridgePriority);
};

// A primary/backup pair, named after its primary interface. The delays are in milliseconds.
class BackupIntfConfig : public Kel::Entity {
 public:
  KEL_TYPE(BackupIntfConfig, Kel::Entity);
  KEL_BUILT_FROM(name, backupIntfName);

  BackupIntfConfig(Kel::Name name, Kel::String8 backupIntfName)
      : Entity(std::move(name)), backupIntfName_(std::move(backupIntfName)) {}

  KEL_READONLY(Kel::String8, backupIntfName);
  KEL_MAP(Bridging::VlanId, bool, backupPreferredVlans, onBackupPreferredVlans);
  KEL_ATTRIBUTE(U16, preemptionDelay, onPreemptionDelay);
  KEL_ATTRIBUTE(U16, macMoveBurst, onMacMoveBurst);
  KEL_ATTRIBUTE(U16, interMacMoveBurstDelay, onInterMacMoveBurstDelay);
  KEL_ATTRIBUTE(U16, initialMacMoveDelay, onInitialMacMoveDelay);
  KEL_ATTRIBUTE(Quarn::EthAddr, dstMacAddress, onDstMacAddress);
};

class ConfigBase : public Kel::Entity {
 public:
  KEL_TYPE(ConfigBase, Kel::Entity);
  using Entity::Entity;

  KEL_ATTRIBUTE(Version, version, onVersion, mstp_);  // The mode in operation.
  KEL_ATTRIBUTE(U32, maxAge, onMaxAge);
  KEL_ATTRIBUTE(U32, bridgeForwardDelay, onBridgeForwardDelay);
  KEL_ATTRIBUTE(Version, defaultForceProtocolVersion, onDefaultForceProtocolVersion, mstp_);
  KEL_ATTRIBUTE(Version, forceProtocolVersion, onForceProtocolVersion, mstp_);
  KEL_ATTRIBUTE(bool, loopGuardEnabled, onLoopGuardEnabled);
  KEL_ATTRIBUTE(bool, portChannelGuardEnabled, onPortChannelGuardEnabled);
  KEL_ATTRIBUTE(U8, txHoldCount, onTxHoldCount);
  KEL_ATTRIBUTE(U8, maxHops, onMaxHops);
  KEL_ATTRIBUTE(U32, bridgeHelloTime, onBridgeHelloTime);
  KEL_ATTRIBUTE(Kel::Seconds, rateLimitInterval, onRateLimitInterval);
  KEL_ATTRIBUTE(U32, rateLimitMaxCount, onRateLimitMaxCount);
  KEL_ATTRIBUTE(bool, rateLimitEnabled, onRateLimitEnabled);
  KEL_ATTRIBUTE(bool, bridgeAssurance, onBridgeAssurance);
  KEL_ATTRIBUTE(bool, portfastBpduguard, onPortfastBpduguard);
  KEL_ATTRIBUTE(bool, portfastBpdufilter, onPortfastBpdufilter);
  KEL_ATTRIBUTE(MstConfigSpec, mstConfigSpec, onMstConfigSpec);
  KEL_ATTRIBUTE(U32, spanTreeLogging, onSpanTreeLogging);
  KEL_ENTITIES(Kel::Name, BackupIntfConfig, backupIntfConfig, onBackupIntfConfig);

  // Each backup interface's pair. A reference may be empty.
  KEL_MAP(Kel::String8, Kel::Ptr<BackupIntfConfig>, backupToBackupIntfConfig,
          onBackupToBackupIntfConfig);
  KEL_MAP(Bridging::VlanId, bool, disabledVlan, onDisabledVlan);
  KEL_ATTRIBUTE(bool, mstPvstBorder, onMstPvstBorder);
  KEL_ATTRIBUTE(U32, maxPvstPerPort, onMaxPvstPerPort);
};

}  // namespace Stp
