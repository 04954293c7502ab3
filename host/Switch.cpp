#include "host/Switch.h"

#include <ostream>

#include "host/EnginePeer.h"
#include "host/ForwardingPeer.h"
#include "host/IntfLister.h"
#include "host/Refuse.h"
#include "host/StageDriver.h"
#include "platform/kel/KelType.h"
#include "platform/net/Hex.h"

namespace Host {
namespace {

constexpr std::string_view stageConfigPath = "cell/1/stage/boot/config/inputDir/Velloc";

// Keeps the simulated clock exact to well below the time of a pass.
constexpr Kel::Seconds longestAdvance = 1e6;

// Gives none unless both entities exist with the right type, since entity() yields null otherwise.
template <class Directory>
Kel::Ptr<Kel::PtrInterface> newIntfLister(Switch const& host, std::string_view path) {
  auto const source = host.entity<Interface::EthIntfStatusDir>("interface/status/eth/intf");
  auto const directory = host.entity<Directory>(path);
  return source && directory ? Kel::make<IntfLister<Directory>>(source, directory) : nullptr;
}

}  // namespace

std::span<Switch::StandardEntity const> Switch::standardEntities() {
  // The constructor creates the entities in this order, so stp/input/config is there before the
  // two entries below it.
  static constexpr StandardEntity entities[] = {
      {"bridging/config", "Bridging::Config"},
      {"bridging/status", "Crum::Bridging::Status"},
      {"bridging/topology/config", "Bridging::Topology::Config"},
      {"bridging/topology/status", "Bridging::Topology::Status"},
      {"cell/1/agent/startupStatus/Velloc", "Agent::StartupStatus"},
      {"cell/1/interface/status/local", "Interface::AllIntfStatusLocalDir"},
      {stageConfigPath, "Stage::AgentConfig"},
      {"cell/1/stage/boot/progress", "Stage::ProgressDir"},
      {"cell/1/stage/boot/status", "Stage::Status"},
      {"interface/config/all", "Interface::AllIntfConfigDir"},
      {"interface/status/all", "Interface::AllIntfStatusDir"},
      {"interface/status/eth/intf", "Interface::EthIntfStatusDir"},
      {"kni/ns/default/status", "KernelNetInfo::Status"},
      {"rusk/hardware/status", "Rusk::RuskStatus"},
      {"stp/config", "Stp::Config"},
      {"stp/input/config", "Kel::Dir"},
      {"stp/input/config/cli", "Stp::Input::Config"},
      {"stp/input/config/cliReq", "Stp::Input::ConfigReq"},
      {"stp/portMode", "Kel::Dir"},
      {"stp/status", "Stp::Status"},
      {"stp/topology/status", "Stp::Topology::Status"},
  };
  return entities;
}

// The sinks capture the stream by reference, so it must outlive the switch.
Switch::Switch(std::ostream& out)
    : logSink_([&out](Kel::LogRecord const& record) {
        out << "log " << record.message.name << ' ' << record.text << '\n';
      }),
      exceptionSink_([&out](std::exception const& exception) {
        out << "exception " << exception.what() << '\n';
      }),
      frameSink_([&out](Quarn::SentFrame const& frame) {
        std::string const bytes(frame.bytes.begin(), frame.bytes.end());
        out << "frame " << frame.device << ' ' << Quarn::hexFromBytes(bytes) << '\n';
      }),
      out_(out) {
  for (auto const& [path, typeName] : standardEntities()) {
    Kel::KelType const* const type = Kel::KelType::find(typeName);
    // Types are looked up by name at run time, so every one listed must be registered before a
    // switch is built.
    KEL_ASSERT(type);
    database_->entityIs(path, *type);
  }
  // entitiesInUse_ is still empty, so this call finds a difference and makes the interface
  // listers. Both peers stay none because their flags start as false.
  handleEntitiesChanged();
}

void Switch::start() {
  if (agent_) refuse("the agent is already running");
  Kel::KelType const* const type = Kel::KelType::find(agentTypeName);
  // An unknown type and an object that is no CAgent both leave agent_ null, so a refused start can
  // be tried again.
  agent_ = type ? Kel::dynamicCast<AgentBase::CAgent>(type->newEntity(agentName)) : nullptr;
  if (!agent_) refuse("no loaded library has ", agentTypeName);
  handleEntitiesChanged();

  // The stages that an earlier run enlisted for are not this one's.
  if (auto const config = entity<Stage::AgentConfig>(stageConfigPath)) {
    // StageDriver takes a recorded completion as leave to go on, so one left over would let it
    // pass a stage that this agent has not finished.
    config->stageDelAll();
    config->completeDelAll();
  }
  Kel::guarded([this] {
    agent_->entityManagerIs(Kel::make<Ovra::EntityManager>(database_));
    agent_->doInit();
    agent_->entityManager()->doCompleteMounts();
  });
  if (auto const config = entity<Stage::AgentConfig>(stageConfigPath)) {
    stageDriver_ = Kel::make<StageDriver>(config, *agent_, out_);
  }
}

void Switch::stop() {
  if (!agent_) refuse("the agent is not running");
  // The driver holds a plain reference to the agent and must go first.
  stageDriver_ = nullptr;
  agent_ = nullptr;
}

void Switch::advance(Kel::Seconds duration) {
  // Both ends are allowed: 0 and 1e6 pass, while -1 is refused before the clock moves.
  if (duration < 0 || duration > longestAdvance) {
    refuse("expected from 0 to ", longestAdvance, " seconds, not ", duration);
  }
  Kel::activityManager()->runFor(duration);
}

void Switch::forwardingPeerIs(bool on) {
  // The new flag is stored first because newForwardingPeer reads it. Setting the same value again
  // keeps the existing peer.
  if (std::exchange(forwardingPeerOn_, on) != on) forwardingPeer_ = newForwardingPeer();
}

void Switch::enginePeerIs(bool on) {
  if (std::exchange(enginePeerOn_, on) != on) enginePeer_ = newEnginePeer();
}

void Switch::handleEntitiesChanged() {
  std::vector<Kel::Ptr<Kel::Entity>> entities;
  for (StandardEntity const& standard : standardEntities()) {
    entities.push_back(database_->entity(standard.path));
  }
  if (entities == entitiesInUse_) return;
  entitiesInUse_ = std::move(entities);
  allIntfLister_ = newIntfLister<Interface::AllIntfStatusDir>(*this, "interface/status/all");
  localIntfLister_ =
      newIntfLister<Interface::AllIntfStatusLocalDir>(*this, "cell/1/interface/status/local");
  forwardingPeer_ = newForwardingPeer();
  enginePeer_ = newEnginePeer();
}

// With the flag off this returns none, and assigning that is how the caller drops the old peer.
// The nonce is kept in the switch, so it outlasts any single peer.
Switch::StandIn Switch::newForwardingPeer() {
  auto const bridging = entity<Bridging::Config>("bridging/config");
  auto const config = entity<Bridging::Topology::Config>("bridging/topology/config");
  auto const status = entity<Bridging::Topology::Status>("bridging/topology/status");
  if (!forwardingPeerOn_ || !bridging || !config || !status) return nullptr;
  return Kel::make<ForwardingPeer>(bridging, config, status, lastNonce_);
}

Switch::StandIn Switch::newEnginePeer() const {
  auto const config = entity<Stp::Config>("stp/config");
  auto const status = entity<Stp::Status>("stp/status");
  if (!enginePeerOn_ || !config || !status) return nullptr;
  return Kel::make<EnginePeer>(config, status);
}

}  // namespace Host
