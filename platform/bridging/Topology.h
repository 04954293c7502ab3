/*
 * Models two parallel trees of entities: the configuration, in which topologies hold the wanted
 * state of ports, and the status, which reports the state in place. Both sides are keyed by
 * topology name and interface, and both carry nonces. A reader has to match name and nonce
 * together: a status with nonce 6 beside a configuration with nonce 7 still speaks of an earlier
 * topology of that name.
 */
#pragma once

// The topologies that the forwarding plane is asked to program, and what it reports back.

#include "platform/bridging/VlanId.h"
#include "platform/net/IntfEntity.h"

namespace Bridging::Topology {

// The values start at 1, so a zeroed state is none of the three; `TopoPortStatus` therefore names
// `blocking` as its starting state.
enum class PortState : U32 { blocking = 1, learning = 2, forwarding = 3 };
KEL_ENUM_NAMES(PortState, blocking, learning, forwarding);

class TopoPortConfig : public Quarn::IntfEntity {
 public:
  KEL_TYPE(TopoPortConfig, Quarn::IntfEntity);
  KEL_BUILT_FROM(intfId, nonce, state);

  TopoPortConfig(Quarn::IntfId const& intfId, U32 nonce, PortState state)
      : IntfEntity(intfId), nonce_(nonce), state_(state) {}

  KEL_READONLY(U32, nonce);  // Of the report that the entry was created for.
  KEL_ATTRIBUTE(PortState, state, onState);
  KEL_ATTRIBUTE(U32, fdbFlush, onFdbFlush);  // Every change asks for a flush.
};

class TopoConfig : public Kel::Entity {
 public:
  KEL_TYPE(TopoConfig, Kel::Entity);
  KEL_BUILT_FROM(name, nonce, defaultState, internal);

  TopoConfig(Kel::Name name, U32 nonce, PortState defaultState, bool internal = false)
      : Entity(std::move(name)), nonce_(nonce), defaultState_(defaultState), internal_(internal) {}

  KEL_READONLY(U32, nonce);  // Tells the topology from earlier ones of its name.
  KEL_READONLY(PortState, defaultState);
  KEL_READONLY(bool, internal);
  KEL_ENTITIES(Quarn::IntfId, TopoPortConfig, topoPortConfig, onTopoPortConfig);
};

class Config : public Kel::Entity {
 public:
  KEL_TYPE(Config, Kel::Entity);
  using Entity::Entity;

  KEL_ATTRIBUTE(Kel::Seconds, agingTime, onAgingTime, 300);
  KEL_ENTITIES(Kel::Name, TopoConfig, topoConfig, onTopoConfig);
  // Several VLANs may share one topology: 10 and 20 can both point to the same `TopoConfig`. The
  // key type rules out 0 and 4095.
  KEL_MAP(VlanId, Kel::Ptr<TopoConfig>, vidToTopoMap, onVidToTopoMap);
  KEL_ATTRIBUTE(bool, trapStpBpdus, onTrapStpBpdus);
  KEL_ATTRIBUTE(bool, trapPvstBpdus, onTrapPvstBpdus);
};

class TopoPortStatus : public Quarn::IntfEntity {
 public:
  KEL_TYPE(TopoPortStatus, Quarn::IntfEntity);
  KEL_BUILT_FROM(intfId, nonce);

  // The nonce defaults to 0, so that a status can be built from the interface alone.
  explicit TopoPortStatus(Quarn::IntfId const& intfId, U32 nonce = 0)
      : IntfEntity(intfId), nonce_(nonce) {}

  KEL_READONLY(U32, nonce);
  KEL_ATTRIBUTE(PortState, state, onState, PortState::blocking);
};

class TopoStatus : public Kel::Entity {
 public:
  KEL_TYPE(TopoStatus, Kel::Entity);
  KEL_BUILT_FROM(name, nonce);

  explicit TopoStatus(Kel::Name name, U32 nonce = 0) : Entity(std::move(name)), nonce_(nonce) {}

  KEL_READONLY(U32, nonce);  // Of the configured topology that was programmed.
  KEL_ENTITIES(Quarn::IntfId, TopoPortStatus, topoPortStatus, onTopoPortStatus);
};

class Status : public Kel::Entity {
 public:
  KEL_TYPE(Status, Kel::Entity);
  using Entity::Entity;

  KEL_ENTITIES(Kel::Name, TopoStatus, topoStatus, onTopoStatus);
  KEL_ATTRIBUTE(U32, maximumMstpInstances, onMaximumMstpInstances);
  KEL_ATTRIBUTE(U32, maximumTopologiesSupported, onMaximumTopologiesSupported);  // 0: no limit.
  KEL_ATTRIBUTE(bool, hardwareConfigured, onHardwareConfigured);
};

}  // namespace Bridging::Topology
