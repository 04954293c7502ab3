#include "platform/private-vlan/LibSm.h"

#include "platform/kel/Introspection.h"

namespace PrivateVlanLib {

using Bridging::VlanId;
using Bridging::VlanIdOrNone;

KEL_DEFINE_TYPE(LibSm);

LibSm::LibSm(Kel::Ptr<Bridging::Config const> const& bridgingConfig, Kel::Ptr<LibState> libState)
    : bridgingConfig_(this, bridgingConfig), libState_(std::move(libState)) {
  if (bridgingConfig) handleVlanConfig();
}

void LibSm::handleVlanConfig() {
  vlanConfigSync(bridgingConfig()->vlanConfig());
  for (auto const& [secondary, primary] : wantedPrimary_) doList(secondary);
}

void LibSm::handleVlanConfig(VlanId vid) {
  vlanConfigIs(vid, bridgingConfig()->vlanConfig(vid));
  for (auto const& [secondary, primary] : wantedPrimary_) {
    if (primary == vid) doList(secondary);
  }
}

void LibSm::handlePrimaryVlan(VlanId vid) {
  auto const config = bridgingConfig()->vlanConfig(vid);
  if (config && config->primaryVlan() && config->primaryVlan() != vid) {
    wantedPrimary_.assign(vid, config->primaryVlan());
  } else {
    wantedPrimary_.take(vid);
  }
  doList(vid);
}

void LibSm::doList(VlanId vid) {
  VlanIdOrNone primary = wantedPrimary_.valueOf(vid);
  if (primary && !bridgingConfig()->vlanConfig(primary.vlanId())) primary = {};
  VlanIdOrNone const listed = libState()->secondaryVlan(vid).primaryVlan;
  if (primary == listed) return;

  if (listed) {
    auto const entry = libState()->primaryVlan(listed.vlanId());
    entry->secondaryVlanDel(vid);
    if (entry->secondaryVlan().empty()) {
      libState()->primaryVlanDel(listed.vlanId());
    } else {
      libState()->primaryVlanNotify(listed.vlanId());
    }
  }
  if (!primary) {
    libState()->secondaryVlanDel(vid);
    return;
  }
  if (auto const entry = libState()->primaryVlan(primary.vlanId())) {
    entry->secondaryVlanIs(vid, true);
    libState()->primaryVlanNotify(primary.vlanId());
  } else {
    auto const newEntry = Kel::make<PrimaryVlan>(primary.vlanId());
    newEntry->secondaryVlanIs(vid, true);
    libState()->primaryVlanIs(primary.vlanId(), newEntry);
  }
  libState()->secondaryVlanIs(vid, {primary});
}

}  // namespace PrivateVlanLib
