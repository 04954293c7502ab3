#include "backup/PairChanges.h"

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

// Decisions held while these are made are made at once: the change has ended.
void releasePairDecisions() {
  if (--held().count > 0) return;
  Held const all = std::exchange(held(), {});
  for (PairDecision const& decision : all.decisions) decision(all.change);
}

}  // namespace Detail

}  // namespace Stp::VellocAgent
