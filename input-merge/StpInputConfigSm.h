#pragma once

#include "input-merge/InputPortConfigSm.h"
#include "input-merge/PortMerge.h"
#include "platform/interface/IntfConfig.h"

namespace Stp::VellocAgent {

class InputBackupIntfConfigSm;
class InputStpiConfigSm;

// Merges the configuration inputs into the configuration that the protocol engine runs on:
//
//   global settings, instances, pairs, disabled VLANs   the command line (the primary input)
//   ports, and the ports of instances                   the command line, else the external input
//   the counter-update request                          whichever asked last
//   the received-information timers                     the external input (the secondary input)
//
// Merged ports and instances outlive their input entries, with their last values; pairs and
// disabled VLANs go with theirs. A pair is merged only while both its interfaces exist, and comes
// back with them; without a directory of interfaces to ask, always. Without a primary input the
// global settings are zero, and without a merged configuration the machine stays idle.
class StpInputConfigSm : public Kel::StateMachine {
 public:
  KEL_TYPE(StpInputConfigSm, Kel::StateMachine);
  KEL_BUILT_FROM(kelFwkActivity, stpConfig, inPrimary, inPrimaryReq, intfConfigDir);

  StpInputConfigSm(Kel::Activity activity, Kel::Ptr<Config> const& stpConfig,
                   Kel::Ptr<Input::Config const> const& inPrimary,
                   Kel::Ptr<Input::ConfigReq const> const& inPrimaryReq,
                   Kel::Ptr<Interface::AllIntfConfigDir const> const& intfConfigDir = nullptr);

  // Binds the external input, or none. What an earlier one wrote stays.
  void inSecondaryIs(Kel::Ptr<Input::ExternalConfig const> input);

  // A command-line entity that replaces the one merged so far is merged as at a start. None leaves
  // everything as it is.
  void doMergeNewPrimary(Kel::Ptr<Input::Config const> input);
  void doMergeNewPrimaryReq(Kel::Ptr<Input::ConfigReq const> input);

  void handleInitialized();
  void handleInSecondary();
  void handleCounterUpdateRequestTimeSecondary();
  void handleRcvdInfoWhile();

  void handlePortConfig(Kel::String8 name);
  void handlePortConfig();
  void handlePortConfigSecondary(Kel::String8 name);
  void handlePortConfigSecondary();

  void handleStpiConfig(Kel::String8 name);
  void handleStpiConfig();
  void handleStpiConfigSecondary(Kel::String8 name);
  void handleStpiConfigSecondary();

  void handleBackupIntfConfig(Kel::String8 primary);
  void handleBackupIntfConfig();
  void handleBackupToBackupIntfConfig(Kel::String8 backup);
  void handleBackupToBackupIntfConfig();
  void handleDisabledVlan(Bridging::VlanId vid);
  void handleDisabledVlan();

  // The pairs that name the interface, as primary or as backup, are merged again.
  void handleIntfConfig(Quarn::IntfId intf);
  void handleIntfConfig();

  struct KelStpConfig : Kel::Reactor<StpInputConfigSm, Config> {};

  struct KelInPrimary : Kel::Reactor<StpInputConfigSm, Input::Config const> {
    void onAttribute(Kel::AttributeId id) override { owner().doCopyGlobalSetting(id); }
    void onPortConfig(Kel::Name name) override { owner().handlePortConfig(name); }
    void onPortConfig() override { owner().handlePortConfig(); }
    void onStpiConfig(Kel::Name name) override { owner().handleStpiConfig(name); }
    void onStpiConfig() override { owner().handleStpiConfig(); }
    void onBackupIntfConfig(Kel::Name name) override { owner().handleBackupIntfConfig(name); }
    void onBackupIntfConfig() override { owner().handleBackupIntfConfig(); }
    void onBackupToBackupIntfConfig(Kel::String8 name) override {
      owner().handleBackupToBackupIntfConfig(name);
    }
    void onBackupToBackupIntfConfig() override { owner().handleBackupToBackupIntfConfig(); }
    void onDisabledVlan(Bridging::VlanId vid) override { owner().handleDisabledVlan(vid); }
    void onDisabledVlan() override { owner().handleDisabledVlan(); }
    void onRebound() override { owner().doRebindPrimary(); }
  };

  struct KelInPrimaryReq : Kel::Reactor<StpInputConfigSm, Input::ConfigReq const> {
    void onCounterUpdateRequestTime() override { owner().doCopyCounterUpdateRequest(); }
    void onRebound() override { onCounterUpdateRequestTime(); }
  };

  struct KelInSecondaryInput : Kel::Reactor<StpInputConfigSm, Input::ExternalConfig const> {
    void onCounterUpdateRequestTime() override {
      owner().handleCounterUpdateRequestTimeSecondary();
    }
    void onRcvdInfoWhileReset() override { owner().handleRcvdInfoWhile(); }
    void onRcvdInfoWhileExpiry() override { owner().handleRcvdInfoWhile(); }
    void onPortConfig(Kel::Name name) override { owner().handlePortConfigSecondary(name); }
    void onPortConfig() override { owner().handlePortConfigSecondary(); }
    void onStpiConfig(Kel::Name name) override { owner().handleStpiConfigSecondary(name); }
    void onStpiConfig() override { owner().handleStpiConfigSecondary(); }
    void onRebound() override {
      owner().doTakeLaterCounterUpdateRequest();
      onRcvdInfoWhileReset();
      onPortConfig();
      onStpiConfig();
    }
  };

  struct KelIntfConfigDir : Kel::Reactor<StpInputConfigSm, Interface::AllIntfConfigDir const> {
    void onIntfConfig(Quarn::IntfId intf) override { owner().handleIntfConfig(intf); }
    void onIntfConfig() override { owner().handleIntfConfig(); }
    void onRebound() override { onIntfConfig(); }
  };

  KEL_INPUT(KelStpConfig, stpConfig);
  KEL_INPUT(KelInPrimary, inPrimary);
  KEL_INPUT(KelInPrimaryReq, inPrimaryReq);
  KEL_READONLY(Kel::Ptr<Input::ExternalConfig const>, inSecondary);
  KEL_INPUT(KelInSecondaryInput, inSecondaryInput);
  KEL_INPUT(KelIntfConfigDir, intfConfigDir);
  KEL_CHILDREN(Kel::String8, InputPortConfigSm, portConfigSm);
  KEL_CHILDREN(Kel::String8, InputPortConfigSm, portConfigSmSecondary);
  KEL_CHILDREN(Kel::String8, InputStpiConfigSm, stpiConfigSm);
  KEL_CHILDREN(Kel::String8, InputBackupIntfConfigSm, backupIntfConfigSm);

 private:
  bool canMerge() const { return initialized() && !isMarkedForDeletion() && stpConfig(); }
  bool canMergePrimary() const { return canMerge() && inPrimary(); }
  bool canMergeSecondary() const { return canMerge() && inSecondary(); }

  PortMerge<InputPortConfigSm, Input::Config, Config> ports() {
    return {
        {inPrimary(), portConfigSm_}, {inSecondary().get(), portConfigSmSecondary_}, stpConfig()};
  }

  void doCopyGlobalSetting(Kel::AttributeId id);
  void doCopyCounterUpdateRequest();
  void doTakeLaterCounterUpdateRequest();
  void doMergePrimaryCollections();
  void doRebindPrimary();
  void doBuildPair(Kel::Ptr<BackupIntfConfig const> const& pair);
  void doResolveReferencesTo(Kel::String8 const& primary);
  bool hasInterfaces(BackupIntfConfig const& pair) const;
};

}  // namespace Stp::VellocAgent
