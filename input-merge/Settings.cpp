/*
 * Holds one constant table per kind of entry, naming the settings that are copied from an input to
 * the merged entry. The overload is chosen by the argument's static type, and a derived entry
 * converts to its base, so callers can pass the merged object itself. A setting without a row is
 * not part of the copy, so a new one needs a row here.
 */
#include "input-merge/Settings.h"

namespace Stp::VellocAgent {

// The argument only selects the overload; its value is not read.
Settings<ConfigBase> settingsOf(ConfigBase const&) {
  // The table has static storage because the returned span only points at it; an ordinary local
  // array would be gone by the time the caller reads it.
  static constexpr Kel::Setting<ConfigBase> table[] = {
      KEL_SETTING(ConfigBase, maxAge),
      KEL_SETTING(ConfigBase, bridgeForwardDelay),
      KEL_SETTING(ConfigBase, forceProtocolVersion),
      KEL_SETTING(ConfigBase, txHoldCount),
      KEL_SETTING(ConfigBase, maxHops),
      KEL_SETTING(ConfigBase, portChannelGuardEnabled),
      KEL_SETTING(ConfigBase, loopGuardEnabled),
      KEL_SETTING(ConfigBase, rateLimitEnabled),
      KEL_SETTING(ConfigBase, rateLimitMaxCount),
      KEL_SETTING(ConfigBase, rateLimitInterval),
      KEL_SETTING(ConfigBase, bridgeAssurance),
      KEL_SETTING(ConfigBase, bridgeHelloTime),
      KEL_SETTING(ConfigBase, portfastBpduguard),
      KEL_SETTING(ConfigBase, portfastBpdufilter),
      KEL_SETTING(ConfigBase, mstConfigSpec),
      KEL_SETTING(ConfigBase, spanTreeLogging),
      KEL_SETTING(ConfigBase, mstPvstBorder),
  };
  return table;
}

// The three rate-limit rows and spanTreeLogging also appear in the ConfigBase table. The two sets
// are copied independently, each within its own kind of entry.
Settings<PortConfigBase> settingsOf(PortConfigBase const&) {
  static constexpr Kel::Setting<PortConfigBase> table[] = {
      KEL_SETTING(PortConfigBase, adminPointToPointMac),
      KEL_SETTING(PortConfigBase, adminEdgePort),
      KEL_SETTING(PortConfigBase, autoEdgePort),
      KEL_SETTING(PortConfigBase, mcheckVer),
      KEL_SETTING(PortConfigBase, bpduguard),
      KEL_SETTING(PortConfigBase, guard),
      KEL_SETTING(PortConfigBase, networkPort),
      KEL_SETTING(PortConfigBase, rateLimitEnabled),
      KEL_SETTING(PortConfigBase, rateLimitMaxCount),
      KEL_SETTING(PortConfigBase, rateLimitInterval),
      KEL_SETTING(PortConfigBase, bpdufilter),
      KEL_SETTING(PortConfigBase, portPriority),
      KEL_SETTING(PortConfigBase, extPathCost, 1),
      KEL_SETTING(PortConfigBase, spanTreeLogging),
      KEL_SETTING(PortConfigBase, acceptTaggedPdu),
      KEL_SETTING(PortConfigBase, allowedTag),
  };
  return table;
}

// This extPathCost belongs to a port within one instance and is copied separately from the
// PortConfigBase row of the same name.
Settings<StpiPortConfigBase> settingsOf(StpiPortConfigBase const&) {
  static constexpr Kel::Setting<StpiPortConfigBase> table[] = {
      KEL_SETTING(StpiPortConfigBase, extPathCost, 1),
  };
  return table;
}

// The instance id has no row here: InputStpiConfigSm passes it when it creates the merged entry,
// and copying settings later leaves it alone.
Settings<MstiConfigBase> settingsOf(MstiConfigBase const&) {
  static constexpr Kel::Setting<MstiConfigBase> table[] = {
      KEL_SETTING(MstiConfigBase, bridgePriority),
  };
  return table;
}

Settings<MstiPortConfigBase> settingsOf(MstiPortConfigBase const&) {
  static constexpr Kel::Setting<MstiPortConfigBase> table[] = {
      KEL_SETTING(MstiPortConfigBase, intPathCost, 1),
      KEL_SETTING(MstiPortConfigBase, portPriority),
  };
  return table;
}

// The rows do not include the interfaces of a pair, so copying settings does not change which
// interfaces it joins.
Settings<BackupIntfConfig> settingsOf(BackupIntfConfig const&) {
  static constexpr Kel::Setting<BackupIntfConfig> table[] = {
      KEL_SETTING(BackupIntfConfig, preemptionDelay),
      KEL_SETTING(BackupIntfConfig, macMoveBurst),
      KEL_SETTING(BackupIntfConfig, interMacMoveBurstDelay),
      KEL_SETTING(BackupIntfConfig, initialMacMoveDelay),
      KEL_SETTING(BackupIntfConfig, dstMacAddress),
  };
  return table;
}

}  // namespace Stp::VellocAgent
