#pragma once

#include "input-merge/CopyingSm.h"
#include "platform/stp/Config.h"
#include "platform/stp/Input.h"

namespace Stp::VellocAgent {

// Copies the settings of a spanning-tree instance's port from one input into the merged
// configuration.
class InputStpiPortConfigSm : public CopyingSm<Input::StpiPortConfig, StpiPortConfig> {
 public:
  KEL_TYPE(InputStpiPortConfigSm, CopyingSm);
  using CopyingSm::CopyingSm;
};

}  // namespace Stp::VellocAgent
