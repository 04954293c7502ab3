// When a port's MAC moves go out, and for which addresses.

#include <algorithm>

#include "backup/BackupPortStates.h"
#include "backup/BackupTopologyStatusSm.h"

namespace Stp::VellocAgent {

using Watcher = BackupTopologyStatusSm::KelTopoPortStatusWatcher;
using Progress = Watcher::Progress;

namespace {

// However short the pause between bursts, a frame that has failed waits this long to be tried
// again, so that a port without its socket does not keep the loop busy.
constexpr U16 failedSendRetryMilliseconds = 10;

}  // namespace

// A port that stops forwarding changes nothing here: the next activation finds out.
void Watcher::triggerMacMove() {
  auto const pair = pairIfForwarding();
  if (!pair) return;
  if (pair->initialMacMoveDelay() == 0) {
    processMacMove();
  } else {
    continueAfter(pair->initialMacMoveDelay());
  }
}

void Watcher::processMacMove() {
  auto const pair = pairIfForwarding();
  if (!pair || pair->macMoveBurst() == 0) {
    endSweep();
    return;
  }
  bool const isUnderWay = macMoveBookMark_ || moveRoutedAddr(*pair);
  switch (isUnderWay ? moveBurst(*pair) : Progress::failed) {
    case Progress::complete:
      endSweep();
      break;
    case Progress::paused:
      continueAfter(pair->interMacMoveBurstDelay());
      break;
    case Progress::failed:
      continueAfter(std::max(pair->interMacMoveBurstDelay(), failedSendRetryMilliseconds));
      break;
  }
}

Kel::Ptr<BackupIntfConfig const> Watcher::pairIfForwarding() const {
  if (notifier()->state() != Bridging::Topology::PortState::forwarding) return nullptr;
  return getBackupIntfConfig(owner().stpConfig(), notifier()->name());
}

// False if the frame has failed. A VLAN without an interface needs none.
bool Watcher::moveRoutedAddr(BackupIntfConfig const& pair) {
  Quarn::IntfId const vlanIntf("Vlan" + std::to_string(owner().vlanId().value()));
  auto const status = owner().ethIntfStatusDir()->intfStatus(vlanIntf);
  return !status || owner().sendMacMove(intfId(), status->routedAddr(), pair.dstMacAddress());
}

// Short of the end of the mirror, leaves the bookmark on the first entry not yet handled. An entry
// that needs no frame counts against the burst all the same.
Progress Watcher::moveBurst(BackupIntfConfig const& pair) {
  Quarn::IntfId const port = intfId();
  Quarn::IntfId const primary(pair.name());
  Quarn::IntfId const backup(pair.backupIntfName());
  auto const& mirror = owner().fdbTable();

  auto entry = macMoveBookMark_ ? mirror.startAtHash(*macMoveBookMark_) : mirror.begin();
  bool hasFailed = false;
  for (U16 budget = pair.macMoveBurst(); entry && budget > 0; ++entry, --budget) {
    if (entry->value == primary || entry->value == backup) continue;
    hasFailed = !owner().sendMacMove(port, entry->key, pair.dstMacAddress());
    if (hasFailed) break;
  }
  if (!entry) return Progress::complete;
  macMoveBookMark_ = entry->key;
  return hasFailed ? Progress::failed : Progress::paused;
}

void Watcher::continueAfter(U16 milliseconds) {
  macMoveTimer_.timeMinIs(Kel::now() + milliseconds * 0.001);
}

void Watcher::endSweep() {
  macMoveTimer_.timeMinIs(Kel::endOfTime);
  macMoveBookMark_.reset();
}

}  // namespace Stp::VellocAgent
