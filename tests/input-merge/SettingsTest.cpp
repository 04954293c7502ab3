/*
 * Drives the merge of the inputs under stp/input/config into stp/config with text commands and
 * checks, setting by setting, what arrives. The tables pair an input and a path with settings:
 * what stands in one table must arrive, what stands in the other must leave the merged
 * configuration as it was. The fixture adds entries of the same kinds to both inputs, on different
 * ports; the tests then write inputs, start the merge and compare. Order matters: a value written
 * before startMerge tests the copy at the start, one written after it the copy on a change. The
 * last tests build the machine with null parts.
 */
#include "tests/input-merge/MergeTest.h"

namespace {

// A setting with two values, of which the first is not its default.
struct Setting {
  // It is pasted into a path after a dot, so it may carry a key, as in "disabledVlan[10]".
  char const* name;
  char const* value = "7";
  char const* otherValue = "9";
};

// Fits a flag that is not true by default, since the first value has to differ from the default.
Setting flag(char const* name) { return {name, "true", "false"}; }

using Settings = std::vector<Setting>;

// Used in both tables: copied from cli, but not from ext.
Settings const globalSettings = {
    {"maxAge"},
    {"bridgeForwardDelay"},
    {"forceProtocolVersion", "rstp", "backup"},
    {"txHoldCount"},
    {"maxHops"},
    flag("portChannelGuardEnabled"),
    flag("loopGuardEnabled"),
    flag("rateLimitEnabled"),
    {"rateLimitMaxCount"},
    {"rateLimitInterval", "0.5", "2.5"},
    flag("bridgeAssurance"),
    {"bridgeHelloTime"},
    flag("portfastBpduguard"),
    flag("portfastBpdufilter"),
    {"mstConfigSpec", "east,1,000a0005", "west,2,00140006"},
    {"spanTreeLogging"},
    flag("mstPvstBorder"),
};
// Here rateLimitEnabled takes the numbers 7 and 9, unlike the global setting of that name, which
// is a flag.
Settings const portSettings = {
    {"adminPointToPointMac"},
    flag("adminEdgePort"),
    flag("autoEdgePort"),
    {"mcheckVer"},
    {"bpduguard"},
    {"guard"},
    flag("networkPort"),
    {"rateLimitEnabled"},
    {"rateLimitMaxCount"},
    {"rateLimitInterval", "0.5", "2.5"},
    {"bpdufilter"},
    {"portPriority"},
    {"extPathCost"},
    {"spanTreeLogging"},
    flag("acceptTaggedPdu"),
    {"allowedTag"},
};
// Copied for the pair of the cli input and not for that of the external one.
Settings const pairSettings = {
    {"preemptionDelay"},
    {"macMoveBurst"},
    {"interMacMoveBurstDelay"},
    {"initialMacMoveDelay"},
    {"dstMacAddress", "01:1c:00:00:00:03", "01:1c:00:00:00:04"},
    flag("backupPreferredVlans[10]"),
};
Settings const mstiPortSettings = {{"intPathCost"}, {"portPriority"}};
Setting const bridgeAddr = {"bridgeAddr", "02:00:00:00:00:01"};

// An entry has the same path below its input and below the merged configuration.
struct Entry {
  // The name below stp/input/config: "cli", "cliReq" or "ext".
  char const* input;
  // Empty or beginning with a dot, because it is joined to the input's name, or to stp/config,
  // without a separator.
  char const* path;
  Settings settings;
};

// The lists above are copied into these entries at start-up, in the order of the file, so they
// must be defined first. Whether a change leaves other settings alone is checked within one entry,
// so settings in separate entries are not held against one another.
Entry const copied[] = {
    {"cli", "", globalSettings},
    {"cli", "", {flag("disabledVlan[10]")}},
    {"cliReq", "", {{"counterUpdateRequestTime"}}},
    {"ext", "", {{"counterUpdateRequestTime"}, {"rcvdInfoWhileReset"}}},
    {"ext", "", {{"rcvdInfoWhileExpiry"}}},
    {"cli", ".portConfig[eth1]", portSettings},
    {"ext", ".portConfig[eth2]", portSettings},
    {"cli", ".stpiConfig[Common].stpiPortConfig[eth1]", {{"extPathCost"}}},
    {"ext", ".stpiConfig[Common].stpiPortConfig[eth2]", {{"extPathCost"}}},
    {"cli", ".stpiConfig[Common].mstiConfig[Msti5]", {{"bridgePriority"}}},
    {"cli", ".stpiConfig[Common].mstiConfig[Msti5].mstiPortConfig[eth1]", mstiPortSettings},
    {"ext", ".stpiConfig[Common].mstiConfig[Msti5].mstiPortConfig[eth2]", mstiPortSettings},
    {"cli", ".backupIntfConfig[eth1]", pairSettings},
};

// Just the first value of these settings is written. The value for eth4 is a path, naming the pair
// that the fixture makes in the external input with eth4 as the backup of eth2.
Entry const neverCopied[] = {
    {"cli",
     "",
     {{"version", "stp"}, {"defaultForceProtocolVersion", "stp"}, {"maxPvstPerPort"}, bridgeAddr}},
    {"cli", ".portConfig[eth1]", {{"defaultAdminPointToPoint"}}},
    {"ext", "", globalSettings},
    {"ext", "", {bridgeAddr, {"rcvdInfoWhileExpiryDefault"}, flag("disabledVlan[10]")}},
    {"ext",
     "",
     {{"backupToBackupIntfConfig[eth4]", "stp/input/config/ext.backupIntfConfig[eth2]"}}},
    {"ext", ".portConfig[eth2]", {{"defaultAdminPointToPoint"}}},
    {"ext", ".stpiConfig[Common].mstiConfig[Msti5]", {{"bridgePriority"}}},
    {"ext", ".backupIntfConfig[eth2]", pairSettings},
};

class SettingsTest : public MergeTest {
 protected:
  // The inputs share no port, so a merged port or pair can be traced to one input.
  SettingsTest() {
    addEntries("cli", "eth1", "eth3");
    addEntries("ext", "eth2", "eth4");
  }

  void addEntries(char const* input, char const* port, char const* backup) {
    std::string const add = Kel::concat("\nadd stp/input/config/", input);
    // The text begins every command with a line break, so the pieces form one script. For cli and
    // eth1 its first command is "add stp/input/config/cli.portConfig[eth1]". Parents are added
    // before what lies below them.
    play(Kel::concat(add, ".portConfig[", port, "]",                                //
                     add, ".backupIntfConfig[", port, "] backupIntfName=", backup,  //
                     add, ".stpiConfig[Common]",                                    //
                     add, ".stpiConfig[Common].stpiPortConfig[", port, "]",         //
                     add, ".stpiConfig[Common].mstiConfig[Msti5] instanceId=5",     //
                     add, ".stpiConfig[Common].mstiConfig[Msti5].mstiPortConfig[", port, "]"));
  }

  // For the guard of eth1 this plays "set stp/input/config/cli.portConfig[eth1].guard 7".
  void setInput(Entry const& entry, Setting const& setting, char const* value) {
    play(Kel::concat("set stp/input/config/", entry.input, entry.path, ".", setting.name, " ",
                     value));
  }

  // The command is "expect" to check the merged value or "set" to overwrite it, on the input's
  // path without the input's name.
  void onMerged(char const* command, Entry const& entry, Setting const& setting,
                char const* value) {
    play(Kel::concat(command, " stp/config", entry.path, ".", setting.name, " ", value));
  }

  Lines mergedValues() {
    play("show stp/config");
    return takeOutput();
  }
};

// The inputs are complete before the merge starts, so the values can come over only by the copy at
// the start. Both inputs ask for counterUpdateRequestTime 7, so it does not matter here which of
// them wins.
TEST_F(SettingsTest, EachCopiedSettingArrivesAtTheStart) {
  for (Entry const& entry : copied) {
    for (Setting const& setting : entry.settings) setInput(entry, setting, setting.value);
  }
  startMerge();
  for (Entry const& entry : copied) {
    for (Setting const& setting : entry.settings) onMerged("expect", entry, setting, setting.value);
  }
}

// Another writer spoils the entry's merged settings first, so that a needless copy would show.
TEST_F(SettingsTest, EachCopiedSettingFollowsItsInputAndNoOtherIsWritten) {
  startMerge();
  for (Entry const& entry : copied) {
    for (Setting const& changed : entry.settings) {
      for (Setting const& setting : entry.settings) setInput(entry, setting, setting.value);
      setInput(entry, changed, changed.otherValue);
      onMerged("expect", entry, changed, changed.otherValue);

      // For maxAge the input went from 7 to 9 and 9 was merged. Now the whole entry is set to its
      // other values in the merged configuration, and the input goes back to 7: maxAge must become
      // 7, while maxHops must stay at 9 although its input says 7.
      for (Setting const& setting : entry.settings)
        onMerged("set", entry, setting, setting.otherValue);
      setInput(entry, changed, changed.value);
      for (Setting const& setting : entry.settings) {
        // The address tells the changed setting from the rest. That works because both loops take
        // references into the same vector; a loop over copies would match none.
        onMerged("expect", entry, setting,
                 &setting == &changed ? setting.value : setting.otherValue);
      }
    }
  }
}

TEST_F(SettingsTest, TheOtherSettingsAreCopiedNeitherOnAChangeNorAtTheStart) {
  startMerge();
  play("expect stp/config.backupIntfConfig[eth2] absent");
  // Taken after the start, so it holds what the start itself copied and later differences come
  // from the writes below.
  Lines const before = mergedValues();
  for (Entry const& entry : neverCopied) {
    for (Setting const& setting : entry.settings) setInput(entry, setting, setting.value);
  }
  EXPECT_EQ(mergedValues(), before);
  // The settings now stand in the inputs, so this start would bring them over if it copied them.
  startMerge();
  EXPECT_EQ(mergedValues(), before);
}

TEST_F(SettingsTest, TheLatestCounterUpdateRequestWins) {
  // A start, and the binding of the external input, take the later of the two requests.
  struct Case {
    double cli, external, merged;
  };
  // A case is the two requests and the expected result; the order in time decides, not which input
  // asked.
  for (auto const& [cliTime, externalTime, mergedTime] :
       {Case{10, 5, 10}, Case{5, 10, 10}, Case{10, 0, 10}, Case{0, 0, 0}}) {
    cliReq->counterUpdateRequestTimeIs(cliTime);
    external()->counterUpdateRequestTimeIs(externalTime);
    startMerge();
    EXPECT_EQ(merged->counterUpdateRequestTime(), mergedTime) << cliTime << ' ' << externalTime;
  }

  // Else the input that asked last, even for an earlier time.
  cliReq->counterUpdateRequestTimeIs(4);
  EXPECT_EQ(merged->counterUpdateRequestTime(), 4);
  external()->counterUpdateRequestTimeIs(3);
  EXPECT_EQ(merged->counterUpdateRequestTime(), 3);
  // While the external input is detached it keeps its request of 3. Binding it again compares that
  // with the 6 asked meanwhile, and the later one, 6, stays.
  merge->inSecondaryIs(nullptr);
  cliReq->counterUpdateRequestTimeIs(6);
  merge->inSecondaryIs(external());
  EXPECT_EQ(merged->counterUpdateRequestTime(), 6);
}

TEST_F(SettingsTest, WithoutTheCommandLineTheyAreZeroAndTheExternalInputIsStillMerged) {
  // Values other than those expected below, so that the machine has to reset them itself.
  play(R"(
    set stp/config.maxAge 20
    set stp/config.counterUpdateRequestTime 1)");
  merge = StpInputConfigSm::StpInputConfigSmIs(Kel::noActivity, merged, nullptr, nullptr);
  play(R"(
    expect stp/config.maxAge 0
    expect stp/config.forceProtocolVersion stp
    expect stp/config.counterUpdateRequestTime 0)");
  merge->inSecondaryIs(external());
  // The one port is eth2. The external input has a stpiConfig[Common] too, but it does not arrive
  // without the command line.
  play(R"(
    expect stp/config.portConfig count 1
    expect stp/config.stpiConfig count 0)");
}

// With no target the machine must not subscribe to an input, neither when it is made nor when the
// external input is bound later.
TEST_F(SettingsTest, WithoutAMergedConfigurationTheMachineStaysIdle) {
  merge = StpInputConfigSm::StpInputConfigSmIs(Kel::noActivity, nullptr, cli, cliReq);
  merge->inSecondaryIs(external());
  EXPECT_FALSE(cli->hasNotifiees());
  EXPECT_FALSE(external()->hasNotifiees());
}

}  // namespace
