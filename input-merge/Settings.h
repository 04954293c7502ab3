#pragma once

// For each kind of entry, the settings that the merge copies from an input, in copy order.

#include <span>

#include "platform/kel/Setting.h"
#include "platform/stp/ConfigBase.h"

namespace Stp::VellocAgent {

template <class T>
using Settings = std::span<Kel::Setting<T> const>;

Settings<ConfigBase> settingsOf(ConfigBase const&);
Settings<PortConfigBase> settingsOf(PortConfigBase const&);
Settings<StpiPortConfigBase> settingsOf(StpiPortConfigBase const&);
Settings<MstiConfigBase> settingsOf(MstiConfigBase const&);
Settings<MstiPortConfigBase> settingsOf(MstiPortConfigBase const&);
Settings<BackupIntfConfig> settingsOf(BackupIntfConfig const&);

}  // namespace Stp::VellocAgent
