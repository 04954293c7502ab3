/*
 * Declares the machine that merges one spanning-tree instance and the two reactors that drive it.
 * Each reactor forwards a change in its input to the matching handler of the owner, by key or for
 * the whole collection. The port handlers of both sides meet in ports(), which sees both inputs at
 * once and so can settle who feeds a port.
 */
#pragma once

#include "input-merge/InputStpiPortConfigSm.h"
#include "input-merge/PortMerge.h"

namespace Stp::VellocAgent {

class InputMstiConfigSm;

// Merges one spanning-tree instance: its MST instances from the command line's entry, its ports
// from that entry and from the external input's, while one is attached.
class InputStpiConfigSm : public Kel::StateMachine {
 public:
  KEL_TYPE(InputStpiConfigSm, Kel::StateMachine);
  KEL_BUILT_FROM(kelFwkActivity, name, source, dest);

  InputStpiConfigSm(Kel::Activity activity, Kel::String8 name,
                    Kel::Ptr<Input::StpiConfig const> source, Kel::Ptr<StpiConfig> dest);

  // Null detaches the second source: its port machines are deleted, while the merged ports stay.
  void sourceSecondaryIs(Kel::Ptr<Input::StpiConfig const> entry);

  void handleInitialized();
  void handleSourceSecondary();
  void handleStpiPortConfig(Kel::String8 port);
  void handleStpiPortConfig();
  void handleStpiPortConfigSecondary(Kel::String8 port);
  void handleStpiPortConfigSecondary();
  void handleMstiConfig(Kel::String8 msti);
  void handleMstiConfig();
  void handleMstiConfigSecondary(Kel::String8 msti);
  void handleMstiConfigSecondary();

  struct KelSource : Kel::Reactor<InputStpiConfigSm, Input::StpiConfig const> {
    void onStpiPortConfig(Kel::Name port) override { owner().handleStpiPortConfig(port); }
    void onStpiPortConfig() override { owner().handleStpiPortConfig(); }
    void onMstiConfig(Kel::Name msti) override { owner().handleMstiConfig(msti); }
    void onMstiConfig() override { owner().handleMstiConfig(); }
    // A rebound entry may differ in both collections, so both are merged again.
    void onRebound() override {
      onStpiPortConfig();
      onMstiConfig();
    }
  };

  struct KelSourceSecondaryInput : Kel::Reactor<InputStpiConfigSm, Input::StpiConfig const> {
    void onStpiPortConfig(Kel::Name port) override { owner().handleStpiPortConfigSecondary(port); }
    void onStpiPortConfig() override { owner().handleStpiPortConfigSecondary(); }
    void onMstiConfig(Kel::Name msti) override { owner().handleMstiConfigSecondary(msti); }
    void onMstiConfig() override { owner().handleMstiConfigSecondary(); }
    void onRebound() override {
      onStpiPortConfig();
      onMstiConfig();
    }
  };

  KEL_READONLY(Kel::String8, name);
  KEL_INPUT(KelSource, source);
  KEL_READONLY(Kel::Ptr<StpiConfig>, dest);
  // The handlers read this pointer, while sourceSecondaryInput listens to the same entry.
  // sourceSecondaryIs sets this one first and binds the other after the merge.
  KEL_READONLY(Kel::Ptr<Input::StpiConfig const>, sourceSecondary);
  KEL_INPUT(KelSourceSecondaryInput, sourceSecondaryInput);
  // A port has a machine in at most one of these two collections, since PortMerge takes the
  // loser's away before it obtains the winner's.
  KEL_CHILDREN(Kel::String8, InputStpiPortConfigSm, stpiPortConfigSm);
  KEL_CHILDREN(Kel::String8, InputStpiPortConfigSm, stpiPortConfigSmSecondary);
  KEL_CHILDREN(Kel::String8, InputMstiConfigSm, mstiConfigSm);

 private:
  // The first side is the primary one, so the order of the two inner braces decides who wins a
  // port.
  PortMerge<InputStpiPortConfigSm, Input::StpiConfig, StpiConfig> ports() {
    return {{source(), stpiPortConfigSm_},
            {sourceSecondary().get(), stpiPortConfigSmSecondary_},
            dest().get()};
  }
};

}  // namespace Stp::VellocAgent
