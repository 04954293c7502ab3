#include "backup/PairChanges.h"

#include <exception>
#include <utility>
#include <vector>

namespace Stp::VellocAgent {

namespace {

// The agent has one thread, and a hold lasts for one call.
struct Held {
  int count = 0;
  std::vector<PairDecision> decisions;
  PairChange change;
};

Held& held() {
  static Held changes;
  return changes;
}

}  // namespace

bool isDecisionHeld(PairDecision decision, Kel::Ptr<BackupIntfConfig const> const& pair) {
  Held& hold = held();
  if (hold.count == 0) return false;
  hold.decisions.push_back(std::move(decision));
  bool isKnown = !pair;
  for (std::size_t at = 0; at < hold.change.pairs.size() && !isKnown; ++at) {
    isKnown = hold.change.pairs[at] == pair;
  }
  if (!isKnown) hold.change.pairs.push(pair);
  return true;
}

namespace Detail {

void holdPairDecisions(Kel::String8 const& returned) {
  Held& hold = held();
  ++hold.count;
  if (!returned.empty()) hold.change.returned.push(returned);
}

// Decisions held while these are made are made at once: the change has ended. One that fails
// leaves the others to be made, and its failure is raised once they have been.
void releasePairDecisions() {
  if (--held().count > 0) return;
  Held const all = std::exchange(held(), {});
  std::exception_ptr failure;
  for (PairDecision const& decision : all.decisions) {
    try {
      decision(all.change);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace Detail

}  // namespace Stp::VellocAgent
