#pragma once

// Pairs that change together, like those of an interface that goes or comes back, are decided once
// they all have: while `change` runs, what the writers of backup-topology ports would decide waits,
// and the outermost call decides it when `change` ends, as one change of every pair that came into
// force or went meanwhile. So no port is written for a pair that is left for a moment. An interface
// that `returned` takes over from none of the ports that forwarded while it was away, where its
// pairs leave the choice open.

#include <functional>

#include "backup/BackupPortStates.h"

namespace Stp::VellocAgent {

template <class Change>
void changePairsTogether(Change const& change, Kel::String8 const& returned = {});

using PairDecision = std::function<void(PairChange const& change)>;

// False, with nothing kept, unless a change is held: then the decision is made when it ends, and a
// pair that came into force or went is one of its pairs.
bool isDecisionHeld(PairDecision decision, Kel::Ptr<BackupIntfConfig const> const& pair = nullptr);

namespace Detail {
void holdPairDecisions(Kel::String8 const& returned);
void releasePairDecisions();
}  // namespace Detail

template <class Change>
void changePairsTogether(Change const& change, Kel::String8 const& returned) {
  Detail::holdPairDecisions(returned);
  try {
    change();
  } catch (...) {
    Detail::releasePairDecisions();
    throw;
  }
  Detail::releasePairDecisions();
}

}  // namespace Stp::VellocAgent
