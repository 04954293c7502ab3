#pragma once

// The configuration inputs: the command line's and an external one.

#include "platform/stp/ConfigBase.h"

namespace Stp::Input {

class PortConfig : public PortConfigBase {
 public:
  KEL_TYPE(PortConfig, PortConfigBase);
  using PortConfigBase::PortConfigBase;
};

class StpiPortConfig : public StpiPortConfigBase {
 public:
  KEL_TYPE(StpiPortConfig, StpiPortConfigBase);
  using StpiPortConfigBase::StpiPortConfigBase;
};

class MstiPortConfig : public MstiPortConfigBase {
 public:
  KEL_TYPE(MstiPortConfig, MstiPortConfigBase);
  using MstiPortConfigBase::MstiPortConfigBase;
};

class MstiConfig : public MstiConfigBase {
 public:
  KEL_TYPE(MstiConfig, MstiConfigBase);
  using MstiConfigBase::MstiConfigBase;

  KEL_ENTITIES(Kel::Name, MstiPortConfig, mstiPortConfig, onMstiPortConfig);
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

  KEL_ENTITIES(Kel::Name, PortConfig, portConfig, onPortConfig);
  KEL_ENTITIES(Kel::Name, StpiConfig, stpiConfig, onStpiConfig);
  KEL_ATTRIBUTE(Quarn::EthAddr, bridgeAddr, onBridgeAddr);
};

class ExternalConfig : public Config {
 public:
  KEL_TYPE(ExternalConfig, Config);
  using Config::Config;

  KEL_ATTRIBUTE(Kel::Seconds, counterUpdateRequestTime, onCounterUpdateRequestTime);
  KEL_ATTRIBUTE(U32, rcvdInfoWhileReset, onRcvdInfoWhileReset);
  KEL_ATTRIBUTE(U8, rcvdInfoWhileExpiry, onRcvdInfoWhileExpiry);
  KEL_ATTRIBUTE(U8, rcvdInfoWhileExpiryDefault, onRcvdInfoWhileExpiryDefault);
};

// The command line's one-time requests.
class ConfigReq : public Kel::Entity {
 public:
  KEL_TYPE(ConfigReq, Kel::Entity);
  using Entity::Entity;

  KEL_ATTRIBUTE(Kel::Seconds, counterUpdateRequestTime, onCounterUpdateRequestTime);
};

}  // namespace Stp::Input
