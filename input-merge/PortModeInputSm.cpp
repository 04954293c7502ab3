/*
 * Copies interface port modes from one input into a merged map reached through the parent. The
 * constructor walks the modes that the input already holds, and later changes by interface name
 * use the same keyed handler. mergePortMode does the write and depends on no machine, only on the
 * map it is given.
 */
#include "input-merge/PortModeInputSm.h"

#include "agent/common/Trace.h"
#include "input-merge/StpPortModeConfigDirReactor.h"
#include "platform/kel/Introspection.h"

namespace Stp::VellocAgent {

using PortMode = PortModeConfig::PortMode;

KEL_DEFINE_TYPE(PortModeInputSm, KEL_OPERATIONS(handleInitialized, handlePortModeInput),
                KEL_OPERATION(handlePortModeInput, Kel::String8));

PortModeInputSm::PortModeInputSm(Kel::String8 name, Kel::Ptr<PortModeConfig const> portModeInput,
                                 StpPortModeConfigDirReactor* parent)
    : name_(std::move(name)), portModeInput_(this, std::move(portModeInput)), parent_(parent) {
  handleInitialized();
}

void PortModeInputSm::handleInitialized() {
  TRACE_ENTRY();
  initializedIs(true);
  handlePortModeInput();
}

void PortModeInputSm::handlePortModeInput() {
  TRACE_ENTRY();
  if (!portModeInput()) return;
  for (auto const& intf : portModeInput()->portMode()) handlePortModeInput(intf.key);
}

void PortModeInputSm::handlePortModeInput(Kel::String8 intfName) {
  TRACE(8, "PortModeInputSm::handlePortModeInput(", intfName, ")");
  if (!portModeInput()) return;
  PortModeConfig& merged = *parent()->mergedPortMode();
  PortMode const mode = portModeInput()->portMode(intfName);
  PortMode const held = merged.portMode(intfName);
  // Only two real modes that differ are reported as a replacement; a first mode, a repeated one
  // and a removal are not.
  if (mode != PortModeConfig::noMode && held != PortModeConfig::noMode && mode != held) {
    TRACE(2, "Port mode ", mode, " of ", intfName, " from ", name(), " replaces mode ", held);
  }
  // The write happens whether or not a replacement was traced. With noMode it removes the entry,
  // even one that another input wrote.
  mergePortMode(merged, intfName, mode);
}

void mergePortMode(PortModeConfig& merged, Kel::String8 const& intfName, PortMode mode) {
  if (mode == PortModeConfig::noMode) {
    TRACE(8, "Deleting ", intfName, " from mergedPortMode");
    merged.portModeDel(intfName);
  } else {
    TRACE(8, "Adding ", intfName, " to mergedPortMode");
    merged.portModeIs(intfName, mode);
  }
}

}  // namespace Stp::VellocAgent
