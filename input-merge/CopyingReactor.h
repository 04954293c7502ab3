#pragma once

#include "input-merge/Settings.h"

namespace Stp::VellocAgent {

// Copies the settings of the entry that it watches into its owner's `dest()`, if there is one.
template <class Owner, class Source>
class CopyingReactor : public Kel::Reactor<Owner, Source const> {
 public:
  // While the reactor watches nothing, each setting gets its fallback.
  void copySettings() const {
    auto const& dest = this->owner().dest();
    if (dest) Kel::copySettings(settingsOf(*dest), this->notifier(), *dest);
  }

  void onAttribute(Kel::AttributeId id) override {
    auto const& dest = this->owner().dest();
    if (dest) Kel::copySetting(settingsOf(*dest), id, this->notifier(), *dest);
  }

  void onRebound() override { copySettings(); }
};

}  // namespace Stp::VellocAgent
