#pragma once

#include "platform/interface/PacketAccess.h"
#include "platform/kel/StateMachine.h"

namespace Interface {

// Asks for a packet socket on every device that can be a bridge port: the physical and the
// aggregated ones.
class EthBridgeIntfFilter : public Kel::StateMachine {
 public:
  KEL_TYPE(EthBridgeIntfFilter, Kel::StateMachine);
  KEL_BUILT_FROM(kelFwkActivity, deviceIntfStatusDir, desiredIntfDir);

  EthBridgeIntfFilter(Kel::Activity activity,
                      Kel::Ptr<DeviceIntfStatusDir const> const& deviceIntfStatusDir,
                      Kel::Ptr<PamDesiredIntfDir> desiredIntfDir);

  struct KelDeviceIntfStatusDir : Kel::Reactor<EthBridgeIntfFilter, DeviceIntfStatusDir const> {
    void onIntfStatus(Quarn::IntfId intf) override { owner().handleDevice(intf); }
    void onIntfStatus() override { owner().handleDevice(); }
    void onRebound() override { onIntfStatus(); }
  };

  KEL_INPUT(KelDeviceIntfStatusDir, deviceIntfStatusDir);
  KEL_READONLY(Kel::Ptr<PamDesiredIntfDir>, desiredIntfDir);

 private:
  void handleDevice();
  void handleDevice(Quarn::IntfId const& intf);
};

}  // namespace Interface
