// The MAC-move frame: a minimal Ethernet frame whose source is the address being moved.

#include <algorithm>

#include "agent/common/Trace.h"
#include "backup/BackupTopologyStatusSm.h"
#include "platform/net/EthHdr.h"
#include "topology-status/BrTopologyStatusSm.h"

namespace Stp::VellocAgent {
namespace {

constexpr std::size_t frameSize = 60;
constexpr U16 ethTypeMacMove = 0xfffe;
constexpr U8 framePriority = 7;

// The one buffer in which every frame of the process is built.
Quarn::Pkt& sharedPkt() {
  static Kel::Ptr<Quarn::Pkt> const pkt = [] {
    Kel::Ptr<Quarn::Pkt> pkt = Quarn::globalPktManager()->newPkt();
    pkt->newSharedHeadData(frameSize);
    return pkt;
  }();
  return *pkt;
}

bool isTagged(Bridging::SwitchportModeAndNativeVlan const& port, Bridging::VlanId vlanId) {
  return port.switchportMode == Bridging::SwitchportMode::trunk && port.nativeVlan != vlanId;
}

// The padding is all zeros: an untagged frame wipes the tag of the frame before it.
void writeFrame(std::span<U8> frame, Quarn::EthAddr const& src, Quarn::EthAddr const& dst,
                Bridging::VlanIdOrNone tag) {
  Quarn::EthHdr header(frame);
  header.srcIs(src);
  header.dstIs(dst);
  if (!tag) {
    header.typeOrLenIs(ethTypeMacMove);
    std::fill_n(frame.begin() + Quarn::EthHdr::size, Quarn::Eth8021QHdr::size, 0);
    return;
  }
  header.typeOrLenIs(Quarn::ethTypeDot1Q);
  Quarn::Eth8021QHdr tagHeader(frame);
  tagHeader.tagControlIs({.priority = framePriority, .vlanId = tag.value()});
  tagHeader.typeOrLenIs(ethTypeMacMove);
}

}  // namespace

bool BackupTopologyStatusSm::sendMacMove(Quarn::IntfId const& intfId, Quarn::EthAddr const& src,
                                         Quarn::EthAddr const& dst) {
  TRACE(3, "Sending Mac-Move for : ", intfId, " vlan : ", vlanId(), " src : ", src);
  auto const* const bridgingConfig = parent_->bridgingConfig();
  auto const switchIntf = bridgingConfig ? bridgingConfig->switchIntfConfig(intfId) : nullptr;
  if (!switchIntf) {
    TRACE(2, "Missing swIntfConfig for ", intfId, " vlan : ", vlanId(), " src : ", src);
    return false;
  }
  auto const* const sockets = parent_->ethDevPamCollection();
  auto const pam = sockets ? sockets->intfPam(intfId) : nullptr;
  if (!pam) {
    TRACE(2, "Missing pam for ", intfId, " vlan : ", vlanId(), " src : ", src);
    return false;
  }

  Quarn::Pkt& pkt = sharedPkt();
  bool const tagged = isTagged(switchIntf->switchportModeAndNativeVlan(), vlanId());
  writeFrame(pkt.data(), src, dst, tagged ? vlanId() : Bridging::VlanIdOrNone());
  U32 const failuresBefore = pam->txFailures();
  pam->txPkt(pkt);
  return pam->txFailures() == failuresBefore;
}

}  // namespace Stp::VellocAgent
