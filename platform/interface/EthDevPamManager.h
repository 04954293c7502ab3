#pragma once

#include "platform/interface/PacketAccess.h"
#include "platform/kel/ActivityManager.h"
#include "platform/kel/StateMachine.h"

namespace Interface {

// While it is enabled, keeps a packet socket in the collection for every device that wants one. A
// socket that cannot be opened, as when its device is yet to be made, is logged once and tried
// again every `reopenDelay` for as long as its interface wants it. A real socket whose device has
// gone, or has given its name to another, is noticed within `reopenDelay`; it is logged once,
// dropped and opened again in the same way. The settings apply to the sockets that are opened after
// them.
class EthDevPamManager : public Kel::StateMachine {
 public:
  KEL_TYPE(EthDevPamManager, Kel::StateMachine);
  KEL_BUILT_FROM(desiredIntfDir, pamCollection, deviceIntfStatusDir);

  static constexpr Kel::Seconds reopenDelay = 1;

  // For the host: whether the process opens real sockets. It simulates them by default.
  static void isOnWireIs(bool onWire);

  EthDevPamManager(Kel::Ptr<PamDesiredIntfDir const> const& desiredIntfDir,
                   Kel::Ptr<EthDevPamCollection> pamCollection,
                   Kel::Ptr<DeviceIntfStatusDir const> deviceIntfStatusDir)
      : desiredIntfDir_(this, desiredIntfDir),
        pamCollection_(std::move(pamCollection)),
        deviceIntfStatusDir_(std::move(deviceIntfStatusDir)) {}

  void enabledIs(bool enabled);

  struct KelDesiredIntfDir : Kel::Reactor<EthDevPamManager, PamDesiredIntfDir const> {
    void onIntf(Quarn::IntfId intf) override { owner().handleIntf(intf); }
    void onIntf() override { owner().handleIntf(); }
    void onRebound() override { onIntf(); }
  };

  KEL_INPUT(KelDesiredIntfDir, desiredIntfDir);
  KEL_READONLY(Kel::Ptr<EthDevPamCollection>, pamCollection);
  KEL_READONLY(Kel::Ptr<DeviceIntfStatusDir const>, deviceIntfStatusDir);
  KEL_PLAIN(U32, rxBurst, 1);  // See `Quarn::SocketPam`.
  KEL_PLAIN(U32, sockPrio);
  KEL_READONLY(bool, enabled);
  KEL_PLAIN_MAP(Quarn::IntfId, bool, unopened);  // Those whose socket could not be opened.

 private:
  void handleIntf();
  void handleIntf(Quarn::IntfId const& intf);
  void handleReopen();
  void reopenTimerArm();
  Kel::Ptr<Quarn::Pam> open(Quarn::IntfId const& intf, Kel::Name const& device);

  Kel::Input<Kel::Timer<&EthDevPamManager::handleReopen>> reopenTimer_{
      this, Kel::activityManager()->clock()};
};

}  // namespace Interface
