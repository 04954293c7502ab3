#pragma once

#include "platform/bridging/Config.h"

namespace Stp::VellocAgent {

// The switchport mode of every switch interface. It tells the owners of a private-VLAN secondary's
// ports when to look at an interface again, and stays silent when only a native VLAN changes.
class SwitchIntfData : public Kel::Notifier {
 public:
  KEL_TYPE(SwitchIntfData, Kel::Notifier);

  KEL_MAP(Quarn::IntfId, Bridging::SwitchportMode, switchportMode, onSwitchportMode);
};

}  // namespace Stp::VellocAgent
