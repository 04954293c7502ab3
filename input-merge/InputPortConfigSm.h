#pragma once

#include "input-merge/CopyingSm.h"
#include "platform/stp/Config.h"
#include "platform/stp/Input.h"

namespace Stp::VellocAgent {

// Copies the settings of a port from one input into the merged configuration.
class InputPortConfigSm : public CopyingSm<Input::PortConfig, PortConfig> {
 public:
  KEL_TYPE(InputPortConfigSm, CopyingSm);
  using CopyingSm::CopyingSm;
};

}  // namespace Stp::VellocAgent
