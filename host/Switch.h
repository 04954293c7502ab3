#pragma once

#include <iosfwd>
#include <span>
#include <string_view>
#include <vector>

#include "platform/agent-host/CAgent.h"
#include "platform/kel/Log.h"
#include "platform/net/SimulatedPam.h"

namespace Host {

// All of a switch that the agent needs around it: the database, the agent host and the peers. It
// prints the log, stage, frame and exception lines. The agent's library must be loaded for as long
// as the switch lives. What cannot be done raises a `Kel::Exception` and changes nothing.
class Switch {
 public:
  static constexpr char const* agentName = "Velloc";
  static constexpr char const* agentNamespace = "Stp::VellocAgent::";
  static constexpr char const* agentTypeName = "Stp::VellocAgent::Agent";

  struct StandardEntity {
    std::string_view path;
    std::string_view typeName;
  };

  // The entities that a new switch has.
  static std::span<StandardEntity const> standardEntities();

  explicit Switch(std::ostream& out);
  Switch(Switch const&) = delete;
  Switch& operator=(Switch const&) = delete;
  ~Switch() = default;

  Kel::Ptr<Ovra::Database> const& database() const { return database_; }

  // None if the entity is missing or no `T`.
  template <class T>
  Kel::Ptr<T> entity(std::string_view path) const {
    return Kel::dynamicCast<T>(database_->entity(path));
  }

  // None while the agent is stopped.
  Kel::Ptr<AgentBase::CAgent> const& agent() const { return agent_; }
  void start();
  void stop();

  void advance(Kel::Seconds duration);

  void forwardingPeerIs(bool on);
  void enginePeerIs(bool on);

  // To be called when a standard entity may have been deleted or replaced. The stand-ins move to
  // the entities that are there now; a running agent keeps those that it mounted.
  void handleEntitiesChanged();

 private:
  using StandIn = Kel::Ptr<Kel::PtrInterface>;

  StandIn newForwardingPeer();
  StandIn newEnginePeer() const;

  Kel::LogSink logSink_;
  Kel::ExceptionSink exceptionSink_;
  Quarn::FrameSink frameSink_;
  std::ostream& out_;
  Kel::Ptr<Ovra::Database> database_ = Kel::make<Ovra::Database>();
  std::vector<Kel::Ptr<Kel::Entity>> entitiesInUse_;

  bool forwardingPeerOn_ = false;
  bool enginePeerOn_ = false;
  U32 lastNonce_ = 0;

  // A stand-in that lacks one of its entities is none.
  StandIn allIntfLister_;
  StandIn localIntfLister_;
  StandIn forwardingPeer_;
  StandIn enginePeer_;
  Kel::Ptr<AgentBase::CAgent> agent_;
  StandIn stageDriver_;
};

}  // namespace Host
