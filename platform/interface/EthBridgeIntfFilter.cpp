/*
 * Keeps the directory of wanted interfaces in step with the device statuses. A change to one
 * interface decides that one again, while construction and a rebound decide all of them. Each
 * decision rests on the present status alone, so it does not matter how often it is repeated.
 */
#include "platform/interface/EthBridgeIntfFilter.h"

#include "platform/kel/Introspection.h"

namespace Interface {

KEL_DEFINE_TYPE(EthBridgeIntfFilter);

EthBridgeIntfFilter::EthBridgeIntfFilter(
    Kel::Activity activity, Kel::Ptr<DeviceIntfStatusDir const> const& deviceIntfStatusDir,
    Kel::Ptr<PamDesiredIntfDir> desiredIntfDir)
    : StateMachine(std::move(activity)),
      deviceIntfStatusDir_(this, deviceIntfStatusDir),
      desiredIntfDir_(std::move(desiredIntfDir)) {
  handleDevice();
}

void EthBridgeIntfFilter::handleDevice() {
  // The interfaces already asked for are walked too, so that one whose device has gone is dropped;
  // the second loop would not meet it.
  for (auto const& [intf, desired] : desiredIntfDir()->intf()) handleDevice(intf);
  for (auto const& [intf, status] : deviceIntfStatusDir()->intfStatus()) handleDevice(intf);
}

void EthBridgeIntfFilter::handleDevice(Quarn::IntfId const& intf) {
  auto const status = deviceIntfStatusDir()->intfStatus(intf);
  if (Kel::dynamicCast<EthPhyIntfStatus const>(status) ||
      Kel::dynamicCast<EthLagIntfStatus const>(status)) {
    desiredIntfDir()->intfIs(intf, true);
  } else {
    desiredIntfDir()->intfDel(intf);
  }
}

}  // namespace Interface
