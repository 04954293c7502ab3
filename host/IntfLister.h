/*
 * Treats a notice only as a hint to look the interface up in the source, then puts or deletes it
 * in the target, so a repeated notice gives the same result.
 */
#pragma once

#include "platform/interface/IntfStatus.h"

namespace Host {

// Keeps one of the all-interface status directories equal to the Ethernet status directory.
template <class Directory>
class IntfLister final : public Interface::EthIntfStatusDir::NotifieeConst {
 public:
  IntfLister(Kel::Ptr<Interface::EthIntfStatusDir const> source, Kel::Ptr<Directory> directory)
      : directory_(std::move(directory)) {
    // Follows the setting of `directory_`, which the notices write to.
    notifierIs(std::move(source));
  }

  void onIntfStatus(Quarn::IntfId intf) override {
    if (auto const status = notifier()->intfStatus(intf)) {
      directory_->intfStatusIs(intf, status);
    } else {
      directory_->intfStatusDel(intf);
    }
  }

  // With 1 and 2 in the target and 2 and 3 in the source, the first loop drops 1 and the second
  // adds 3.
  void onIntfStatus() override {
    for (auto const& [intf, status] : directory_->intfStatus()) onIntfStatus(intf);
    for (auto const& [intf, status] : notifier()->intfStatus()) onIntfStatus(intf);
  }

  void onRebound() override { onIntfStatus(); }

 private:
  Kel::Ptr<Directory> directory_;
};

}  // namespace Host
