/*
 * Watches two entries for one MST instance and keeps their port machines in separate collections.
 * Each reactor passes port changes to its own pair of handlers, and these meet in ports(), which
 * joins both entries and collections with the merged entry.
 */
#pragma once

#include "input-merge/CopyingReactor.h"
#include "input-merge/InputMstiPortConfigSm.h"
#include "input-merge/PortMerge.h"

namespace Stp::VellocAgent {

// Merges one MST instance: its bridge priority from the command line's entry, its ports from that
// entry and from the external input's, while one is attached.
class InputMstiConfigSm : public Kel::StateMachine {
 public:
  KEL_TYPE(InputMstiConfigSm, Kel::StateMachine);
  KEL_BUILT_FROM(kelFwkActivity, name, source, dest);

  // The machine starts with the command line's entry alone; the external one is attached later
  // through sourceSecondaryIs.
  InputMstiConfigSm(Kel::Activity activity, Kel::String8 name,
                    Kel::Ptr<Input::MstiConfig const> source, Kel::Ptr<MstiConfig> dest);

  // Null detaches the external input and deletes its port machines.
  void sourceSecondaryIs(Kel::Ptr<Input::MstiConfig const> entry);

  void handleInitialized();
  void handleSourceSecondary();
  void handleMstiPortConfig(Kel::String8 port);
  void handleMstiPortConfig();
  void handleMstiPortConfigSecondary(Kel::String8 port);
  void handleMstiPortConfigSecondary();

  struct KelSource : CopyingReactor<InputMstiConfigSm, Input::MstiConfig> {
    void onMstiPortConfig(Kel::Name port) override { owner().handleMstiPortConfig(port); }
    void onMstiPortConfig() override { owner().handleMstiPortConfig(); }
    void onRebound() override {
      copySettings();
      onMstiPortConfig();
    }
  };

  // Not a CopyingReactor, so changes to the external entry's own settings never reach dest through
  // it.
  struct KelSourceSecondaryInput : Kel::Reactor<InputMstiConfigSm, Input::MstiConfig const> {
    void onMstiPortConfig(Kel::Name port) override { owner().handleMstiPortConfigSecondary(port); }
    void onMstiPortConfig() override { owner().handleMstiPortConfigSecondary(); }
    void onRebound() override { onMstiPortConfig(); }
  };

  KEL_READONLY(Kel::String8, name);
  KEL_INPUT(KelSource, source);
  KEL_READONLY(Kel::Ptr<MstiConfig>, dest);
  // The handlers read this pointer, while the input below watches the same entry for changes. Go
  // through sourceSecondaryIs, which updates both.
  KEL_READONLY(Kel::Ptr<Input::MstiConfig const>, sourceSecondary);
  KEL_INPUT(KelSourceSecondaryInput, sourceSecondaryInput);
  KEL_CHILDREN(Kel::String8, InputMstiPortConfigSm, mstiPortConfigSm);
  KEL_CHILDREN(Kel::String8, InputMstiPortConfigSm, mstiPortConfigSmSecondary);

 private:
  // Built anew on each call from the entries of that moment, so do not keep the result across a
  // change of source.
  PortMerge<InputMstiPortConfigSm, Input::MstiConfig, MstiConfig> ports() {
    return {{source(), mstiPortConfigSm_},
            {sourceSecondary().get(), mstiPortConfigSmSecondary_},
            dest().get()};
  }
};

}  // namespace Stp::VellocAgent
