/*
 * Declares a state machine that reacts to two status directories and writes a third, and the root
 * that owns it. Both inputs use the same reactor template, whose notifications, for one interface
 * or for all, end in the manager's `handleIntfStatus` overloads. The root itself reacts to
 * nothing: it holds the directories and the flag, and gives the manager a place to live.
 */
#pragma once

#include "platform/interface/PacketAccess.h"
#include "platform/kel/StateMachine.h"
#include "platform/shared-table/KernelNetInfo.h"

namespace Interface {

// Lists as the devices of a namespace all interfaces of the two status directories. Either of them,
// and the namespace's status, may be missing.
class NetNsIntfStatusManager : public Kel::StateMachine {
 public:
  KEL_TYPE(NetNsIntfStatusManager, Kel::StateMachine);
  KEL_BUILT_FROM(kelFwkActivity, allIntfStatusDir, allIntfStatusLocalDir, deviceIntfStatusDir,
                 kniStatus, namespaceName);

  // The device directory must be given, for it is written without a check, while the two sources
  // may be null. Entries that they already hold are taken over before the constructor returns.
  NetNsIntfStatusManager(Kel::Activity activity,
                         Kel::Ptr<AllIntfStatusDir const> const& allIntfStatusDir,
                         Kel::Ptr<AllIntfStatusLocalDir const> const& allIntfStatusLocalDir,
                         Kel::Ptr<DeviceIntfStatusDir> deviceIntfStatusDir,
                         Kel::Ptr<KernelNetInfo::Status const> kniStatus,
                         Quarn::NamespaceName namespaceName);

  // A template, because the two directories are separate types that offer the same `intfStatus`
  // map.
  template <class Dir>
  struct KelStatusDir : Kel::Reactor<NetNsIntfStatusManager, Dir const> {
    // `this->` is needed because the base class depends on `Dir`; a plain `owner()` would not be
    // looked up there.
    void onIntfStatus(Quarn::IntfId intf) override { this->owner().handleIntfStatus(intf); }
    void onIntfStatus() override { this->owner().handleIntfStatus(); }
    // Another directory may hold quite different entries, so every interface is decided again.
    void onRebound() override { onIntfStatus(); }
  };

  KEL_INPUT(KelStatusDir<AllIntfStatusDir>, allIntfStatusDir);
  KEL_INPUT(KelStatusDir<AllIntfStatusLocalDir>, allIntfStatusLocalDir);
  KEL_READONLY(Kel::Ptr<DeviceIntfStatusDir>, deviceIntfStatusDir);
  KEL_READONLY(Kel::Ptr<KernelNetInfo::Status const>, kniStatus);
  KEL_READONLY(Quarn::NamespaceName, namespaceName);

 private:
  void handleIntfStatus();
  void handleIntfStatus(Quarn::IntfId const& intf);
};

// Owns the status manager. With a single namespace there is nothing for `filterByNetNs` to filter.
class NetNsIntfStatusManagerRoot : public Kel::StateMachine {
 public:
  KEL_TYPE(NetNsIntfStatusManagerRoot, Kel::StateMachine);
  KEL_BUILT_FROM(kelFwkActivity, allIntfStatusDir, allIntfStatusLocalDir, filterByNetNs);

  // Only stores its arguments; the manager is not created here.
  NetNsIntfStatusManagerRoot(Kel::Activity activity,
                             Kel::Ptr<AllIntfStatusDir const> allIntfStatusDir,
                             Kel::Ptr<AllIntfStatusLocalDir const> allIntfStatusLocalDir,
                             bool filterByNetNs)
      : StateMachine(std::move(activity)),
        allIntfStatusDir_(std::move(allIntfStatusDir)),
        allIntfStatusLocalDir_(std::move(allIntfStatusLocalDir)),
        filterByNetNs_(filterByNetNs) {}

  KEL_READONLY(Kel::Ptr<AllIntfStatusDir const>, allIntfStatusDir);
  KEL_READONLY(Kel::Ptr<AllIntfStatusLocalDir const>, allIntfStatusLocalDir);
  KEL_READONLY(bool, filterByNetNs);
  KEL_CHILD(NetNsIntfStatusManager, intfStatusManager);
};

}  // namespace Interface
