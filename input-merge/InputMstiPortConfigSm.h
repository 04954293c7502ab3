#pragma once

#include "input-merge/CopyingSm.h"
#include "platform/stp/Config.h"
#include "platform/stp/Input.h"

namespace Stp::VellocAgent {

// Copies the settings of an MST instance's port from one input into the merged configuration.
class InputMstiPortConfigSm : public CopyingSm<Input::MstiPortConfig, MstiPortConfig> {
 public:
  KEL_TYPE(InputMstiPortConfigSm, CopyingSm);
  using CopyingSm::CopyingSm;
};

}  // namespace Stp::VellocAgent
