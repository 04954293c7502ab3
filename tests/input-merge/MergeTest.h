#pragma once

#include "input-merge/StpInputConfigSm.h"
#include "tests/support/SwitchTest.h"

// The merge machine on its own, as the only writer of the merged configuration.
class MergeTest : public SwitchTest {
 protected:
  using StpInputConfigSm = Stp::VellocAgent::StpInputConfigSm;

  MergeTest() { play("add stp/input/config/ext type=Stp::Input::ExternalConfig"); }

  // Builds the machine, in place of any other, and binds the external input.
  void startMerge() {
    merge = nullptr;
    merge = StpInputConfigSm::StpInputConfigSmIs(Kel::noActivity, merged, cli, cliReq);
    merge->inSecondaryIs(external());
  }

  Kel::Ptr<Stp::Input::ExternalConfig> external() const {
    return entity<Stp::Input::ExternalConfig>("stp/input/config/ext");
  }

  Kel::Ptr<Stp::Config> const merged = entity<Stp::Config>("stp/config");
  Kel::Ptr<Stp::Input::Config> const cli = entity<Stp::Input::Config>("stp/input/config/cli");
  Kel::Ptr<Stp::Input::ConfigReq> const cliReq =
      entity<Stp::Input::ConfigReq>("stp/input/config/cliReq");
  Kel::Ptr<StpInputConfigSm> merge;
};
