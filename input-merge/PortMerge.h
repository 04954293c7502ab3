#pragma once

#include "agent/common/Trace.h"
#include "platform/stp/Config.h"
#include "platform/stp/Input.h"

namespace Stp::VellocAgent {

// Where the bridge, a spanning-tree instance and an MST instance keep their ports.
inline auto const& portsOf(Input::Config const& input) { return input.portConfig(); }
inline auto const& portsOf(Input::StpiConfig const& input) { return input.stpiPortConfig(); }
inline auto const& portsOf(Input::MstiConfig const& input) { return input.mstiPortConfig(); }

inline auto portIs(Config& merged, Kel::Name const& name) { return merged.portConfigIs(name); }
inline auto portIs(StpiConfig& merged, Kel::Name const& name) {
  return merged.stpiPortConfigIs(name);
}
inline auto portIs(MstiConfig& merged, Kel::Name const& name) {
  return merged.mstiPortConfigIs(name);
}

// Gives each port of two inputs one copying machine `PortSm`. A port that both name is the primary
// input's for as long as that has it. A merged port is created on first sight and never deleted.
//
// This is a view of its caller's members, made for one call. Either input may be absent. An entry
// that was replaced without being removed first raises the name-in-use error.
template <class PortSm, class Source, class Dest>
class PortMerge {
 public:
  struct Side {
    Source const* input;
    Kel::Children<Kel::String8, PortSm>& machines;

    auto port(Kel::Name const& name) const {
      return input ? portsOf(*input).valueOf(name) : nullptr;
    }
  };

  PortMerge(Side primary, Side secondary, Dest* merged)
      : primary_(primary), secondary_(secondary), merged_(merged) {}

  void mergePrimary(Kel::Name const& name) const {
    if (primary_.port(name)) {
      if (secondary_.port(name)) traceConflict(name);
      feed(name, primary_, secondary_);
      return;
    }
    primary_.machines.take(name);
    if (secondary_.port(name)) feed(name, secondary_, primary_);
  }

  void mergeSecondary(Kel::Name const& name) const {
    if (!secondary_.port(name)) {
      secondary_.machines.take(name);
    } else if (primary_.port(name)) {
      traceConflict(name);
    } else {
      feed(name, secondary_, primary_);
    }
  }

 private:
  void feed(Kel::Name const& name, Side winner, Side loser) const {
    if (!merged_) return;
    loser.machines.take(name);
    winner.machines.obtain(merged_, Kel::noActivity, name, winner.port(name),
                           portIs(*merged_, name));
  }

  void traceConflict(Kel::Name const& name) const {
    TRACE(2, "Port ", name, " of ", primary_.input->name(),
          " is in both inputs: using the command line's settings");
  }

  Side primary_;
  Side secondary_;
  Dest* merged_;
};

}  // namespace Stp::VellocAgent
