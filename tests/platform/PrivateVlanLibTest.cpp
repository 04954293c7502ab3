/*
 * Compares what LibSm writes into LibState with a plain calculation from the configuration, over
 * thousands of random changes. The state lists each pair twice, by secondary and by primary; both
 * are flattened into a Listing of the same form, and Reader builds a third from notifications
 * alone. After each step the three must equal what configured computes.
 */
#include <gmock/gmock.h>

#include <map>
#include <random>

#include "platform/private-vlan/LibSm.h"

namespace {

using Bridging::VlanId;
using Bridging::VlanIdOrNone;
using PrivateVlanLib::LibState;
using Listing = std::multimap<U16, U16>;  // Each secondary's primary.

Listing configured(Bridging::Config const& config) {
  Listing listing;
  for (auto const& [vid, vlan] : config.vlanConfig()) {
    VlanIdOrNone const primary = vlan->primaryVlan();
    // A VLAN counts as secondary only if its primary is another VLAN that is itself configured.
    if (primary && primary != vid && config.vlanConfig(primary.vlanId())) {
      listing.emplace(vid.value(), primary.value());
    }
  }
  return listing;
}

Listing bySecondary(LibState const& state) {
  Listing listing;
  for (auto const& [vid, entry] : state.secondaryVlan()) {
    listing.emplace(vid.value(), entry.primaryVlan.value());
  }
  return listing;
}

Listing byPrimary(LibState const& state) {
  Listing listing;
  for (auto const& [vid, primary] : state.primaryVlan()) {
    // A primary must disappear along with its last secondary.
    EXPECT_FALSE(primary->secondaryVlan().empty()) << "primary " << vid;
    for (auto const& entry : primary->secondaryVlan()) {
      // In a multimap, a secondary listed under two primaries shows up twice instead of being
      // merged.
      listing.emplace(entry.key.value(), vid.value());
    }
  }
  return listing;
}

// Knows only what it has been notified of.
struct Reader : LibState::NotifieeConst {
  void onSecondaryVlan(VlanId vid) override {
    listing.erase(vid.value());
    VlanIdOrNone const primary = notifier()->secondaryVlan(vid).primaryVlan;
    if (primary) listing.emplace(vid.value(), primary.value());
    // At each notification the listing by primary must already agree, so both sides have to change
    // together, one secondary at a time.
    EXPECT_EQ(byPrimary(*notifier()), listing);
  }

  Listing listing;
};

TEST(PrivateVlanLibTest, ListsASecondaryBothWaysExactlyWhileItsPrimaryIsConfigured) {
  std::mt19937 random;
  auto config = Kel::make<Bridging::Config>("config");
  auto const change = [&] {
    VlanId const vid(1 + random() % 6);
    // From 0, which is no valid id and means none, to 6. It may be the VLAN itself or one not
    // configured, and neither may be listed.
    VlanIdOrNone const primary(random() % 7);
    auto const built = Kel::make<Bridging::VlanConfig>(vid);
    built->primaryVlanIs(primary);
    switch (random() % 3) {
      case 0:
        return config->vlanConfigIs(vid)->primaryVlanIs(primary);
      case 1:
        return config->vlanConfigPut(built);
      default:
        config->vlanConfigDel(vid);
    }
  };
  for (int i = 0; i < 20; ++i) change();
  // Makes sure that the machine starts with pairs it was never notified of.
  ASSERT_FALSE(configured(*config).empty());

  auto const state = Kel::make<LibState>("state");
  Reader reader;
  // Registered before the machine exists, so that the reader hears of the initial pairs too.
  reader.notifierIs(state);
  auto const machine = Kel::make<PrivateVlanLib::LibSm>(config, state);
  for (int step = 1; step <= 3000; ++step) {
    Listing const expected = configured(*config);
    ASSERT_EQ(bySecondary(*state), expected) << "step " << step;
    ASSERT_EQ(byPrimary(*state), expected) << "step " << step;
    ASSERT_EQ(reader.listing, expected) << "step " << step;
    if (step % 50 == 0) {
      config = Kel::make<Bridging::Config>("another");
      // change works on the variable config, so these fill the new configuration before the
      // machine is given it.
      for (int i = 0; i < 10; ++i) change();
      machine->bridgingConfigIs(config);
    } else {
      change();
    }
  }
}

}  // namespace
