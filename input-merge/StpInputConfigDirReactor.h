#pragma once

#include "platform/kel/Entity.h"

namespace Stp::VellocAgent {

class StpConfigSm;
class StpInputConfigSm;

// Finds the external input among the configuration inputs and binds both machines to it; nobody
// else may bind them. Any other is ignored while the bound one is there; when that leaves, the next
// one is bound, or none. A command-line entity that is created anew is handed to the merge.
class StpInputConfigDirReactor : public Kel::Dir::NotifieeConst {
 public:
  KEL_TYPE(StpInputConfigDirReactor, Kel::Component);
  KEL_BUILT_FROM(notifier, stpConfigSm, stpInputConfigSm);

  StpInputConfigDirReactor(Kel::Ptr<Kel::Dir const> const& inputDir,
                           Kel::Ptr<StpConfigSm> stpConfigSm,
                           Kel::Ptr<StpInputConfigSm> stpInputConfigSm);

  void onEntityPtr(Kel::Name name) override;

  void handleInput();
  void handleInput(Kel::String name);

  Kel::Dir const* inputDir() const { return notifier(); }
  KEL_DERIVED(inputDir);
  KEL_READONLY(Kel::Ptr<StpConfigSm>, stpConfigSm);
  KEL_READONLY(Kel::Ptr<StpInputConfigSm>, stpInputConfigSm);

 private:
  bool isInDirectory(Kel::Entity const& input) const {
    return inputDir()->entityPtr(input.name()) == &input;
  }
};

}  // namespace Stp::VellocAgent
