#include "tests/agent/random/Changes.h"

#include <algorithm>

namespace RandomTest {
namespace {

struct Variable {
  std::string_view name;
  std::string_view values;
};

constexpr Variable variables[] = {
    {"$instance", "Common|Common|Other|Vl$vlan"},
    {"$topology", "Cist|Msti1|Vl$vlan|Vl$vlan"},
    {"$vlan", "1|10|20|30"},
    {"$secondary", "20|30"},
    {"$port", "eth1|eth2|eth3|eth4|po1"},
    {"$primary", "eth1|eth4"},
    {"$backup", "eth2|eth3"},
    {"$mode", "none|stp|rstp|mstp|mstp|backup|backup|backup|rapidPvstp|rapidPvstp|rapidPvstp"},
    {"$record", "|00010001|000a0001|000a0002|00140001|00140002|001e0002"},
    {"$common", "Cist|Cist|Msti1|Msti2"},
    {"$junk", "Bkup|Bkup0|Bkup4095|Bkupx|Vl|Vl0|Vl70000|Msti0|Mst"},
    {"$external", "ext|ext|ext|ext2"},
    {"$cli", "stp/input/config/cli"},
};

// eth1, backed up by eth2 or eth3, comes back after eth2's pair to eth3 is made, and waits 300 ms.
#define WHILE_ETH1_WAITS                                  \
  "del $cli.backupIntfConfig[eth2]\n"                     \
  "add $cli.backupIntfConfig[eth2] backupIntfName=eth3\n" \
  "set $cli.backupIntfConfig[eth1].preemptionDelay 300\n" \
  "del bridging/config.vlanConfig[10].intf[eth1]\n"       \
  "advance 0.1\n"                                         \
  "set bridging/config.vlanConfig[10].intf[eth1] true\n"  \
  "advance 0.1\n"

#define PORT_SETTING                                                                        \
  "{portPriority 64|portPriority 0|extPathCost 20000|extPathCost 0|adminPointToPointMac 2|" \
  "adminEdgePort true|adminEdgePort false|autoEdgePort true|networkPort true|mcheckVer 3|"  \
  "bpduguard 1|bpdufilter 2|guard 1|rateLimitEnabled 1|rateLimitInterval 2.5|"              \
  "rateLimitMaxCount 7|spanTreeLogging 1|acceptTaggedPdu true|allowedTag 100|"              \
  "defaultAdminPointToPoint 3}"

// Longer than any delay that the changes below configure.
constexpr std::string_view comeToRest = "start\npeer forwarding on\npeer engine on\nadvance 1";

// clang-format off
constexpr ChangeKind changeKinds[] = {
    // Time, peers that lag, stops and starts.
    {200, comeToRest, ChangeKind::Then::check},
    {40, comeToRest, ChangeKind::Then::checkAndRestart},
    {80, "advance {0|0.005|0.02|0.02|0.1}"},
    {30, "peer {forwarding|engine} {on|off|off}"},
    {20, "stop"},
    {5, "set $cli.forceProtocolVersion $mode\nstop\nset $cli.forceProtocolVersion {rstp|mstp}"},
    {30, "start"},
    {6, "set rusk/hardware/status.restarted {true|true|false}\nset rusk/hardware/status.reason {1|1|0}"},

    // Mode, readiness and the limit.
    {25, "set $cli.forceProtocolVersion $mode"},
    {1, "set $cli.forceProtocolVersion {1|77}"},
    {30, "set bridging/topology/status.hardwareConfigured {true|true|true|true|true|false}"},
    {20, "set bridging/config.bridgeMacAddr {02|02|02|02|02|04|00}:00:00:00:00:00"},
    {12, "set bridging/topology/status.maximumTopologiesSupported {0|0|1|2|3|3|4|4}"},
    {10, "set $cli.mstConfigSpec region,{1|2},$record{|00140001|001e0001|00010002}"},
    {2, "set $cli.mstConfigSpec region,1,{00000001|000a0000|0fff0001|00141000}$record{|00}"},
    {4, "set $cli.mstPvstBorder {true|false}\n"
        "set stp/status.mstPvstBorderEffective {true|false}"},
    {10, "set stp/status.vlanMembershipDesired[$port] {true|true|false}"},
    {4, "del stp/status.vlanMembershipDesired[$port]"},
    {4, "stop\n"
        "add stp/status.vlanMembership[$port]\n"
        "set stp/status.vlanMembership[$port].vids[{$vlan|99}] true"},

    // VLANs.
    {50, "add bridging/config.vlanConfig[$vlan] forceNoStp={false|false|false|false|false|true}\n"
         "for P in 1..4: set bridging/config.vlanConfig[$vlan].intf[eth$P] true"},
    {15, "del bridging/config.vlanConfig[$vlan]"},
    {30, "set bridging/config.vlanConfig[$vlan].adminState {active|active|active|active|suspended|9}"},
    {30, "set bridging/config.vlanConfig[$vlan].primaryVlan {0|0|1|10|10|10|20|99}"},
    {6, "{advance 0|advance 0|stop}\n"
        "del bridging/config.vlanConfig[10]\n"
        "add bridging/config.vlanConfig[10] forceNoStp={true|true|false}\n"
        "for P in 1..4: set bridging/config.vlanConfig[10].intf[eth$P] true\n"
        "set bridging/config.vlanConfig[{20|30}].primaryVlan 10"},
    {10, "set $cli.disabledVlan[$vlan] {true|true|false}"},
    {25, "del $cli.disabledVlan[$vlan]"},
    {70, "set bridging/config.vlanConfig[$vlan].intf[{$port|$port|$port|$port|Cpu}] true"},
    {40, "del bridging/config.vlanConfig[$vlan].intf[{$port|$port|$port|$port|Cpu}]"},

    // Topologies that lose their last user: a suspended primary's last secondary leaves at the
    // limit, and a VLAN goes while another mode has re-mapped it with the forwarding plane away.
    {8, "set bridging/topology/status.maximumTopologiesSupported {3|4|4}\n"
        "set bridging/config.vlanConfig[10].adminState suspended\n"
        "set bridging/config.vlanConfig[$secondary].primaryVlan 10\n"
        "advance 0.1\n"
        "set bridging/config.vlanConfig[$secondary].primaryVlan {0|0|1|20|30}"},
    {4, "set bridging/topology/status.maximumTopologiesSupported {3|4}\n"
        "set bridging/config.vlanConfig[10].adminState suspended\n"
        "set bridging/config.vlanConfig[$secondary].primaryVlan 10\n"
        "start\npeer forwarding on\npeer engine on\nadvance 1",
     ChangeKind::Then::checkAndRestart},
    {6, "set bridging/topology/status.hardwareConfigured false\n"
        "set $cli.forceProtocolVersion mstp\n"
        "set $cli.mstConfigSpec region,{1|2},$record\n"
        "advance 0.1\n"
        "del bridging/config.vlanConfig[$vlan]\n"
        "{advance 0|advance 0|stop}\n"
        "set $cli.forceProtocolVersion {backup|backup|rapidPvstp}"},

    // Interfaces, which vanish piece by piece or at once.
    {40, "set bridging/config.switchIntfConfig[$port].switchportModeAndNativeVlan "
         "{trunk|trunk|trunk|access|access|access|access|routed|3},{$vlan|$vlan|$vlan|$vlan|0}"},
    {3, "del bridging/config.switchIntfConfig[$port]"},
    {3, "del interface/config/all.intfConfig[$port]"},
    {3, "del interface/status/eth/intf.intfStatus[$port]"},
    {3, "del bridging/config.vlanConfig[10].intf[$port]\n"
        "del bridging/config.vlanConfig[20].intf[$port]\n"
        "del bridging/config.switchIntfConfig[$port]\n"
        "del interface/status/eth/intf.intfStatus[$port]\n"
        "del interface/config/all.intfConfig[$port]"},
    {6, "stop\ndel interface/config/all.intfConfig[$port]\nstart"},
    {15, "add interface/config/all.intfConfig[$port]"},
    {40, "add interface/config/all.intfConfig[$port]\n"
         "add interface/status/eth/intf.intfStatus[$port] type=Interface::Eth{Phy|Lag}IntfStatus\n"
         "set interface/status/eth/intf.intfStatus[$port].portId {1|2|3}\n"
         "add bridging/config.switchIntfConfig[$port]"},
    {2, "set interface/status/eth/intf.intfStatus[$port].portId {0|5000}"},
    {4, "set interface/status/eth/intf.intfStatus[$port].portId {0|4096}\n"
        "advance 0.1\n"
        "set interface/status/eth/intf.intfStatus[$port].portId {1|2|3|4}"},
    {3, "del interface/status/eth/intf.intfStatus[$port]\n"
        "advance 0.1\n"
        "add interface/status/eth/intf.intfStatus[$port] type=Interface::EthPhyIntfStatus\n"
        "set interface/status/eth/intf.intfStatus[$port].portId {1|2|3|4}"},
    {4, "set interface/status/eth/intf.intfStatus[$port].speed {0|3|4|10000}"},

    // Port modes. No interface is named by both inputs.
    {30, "add stp/portMode/a type=Stp::PortModeConfig\n"
         "set stp/portMode/a.portMode[{eth1|eth2|eth3}] {0|0|0|1|1|2}"},
    {6, "add stp/portMode/b type=Stp::PortModeConfig\n"
        "set stp/portMode/b.portMode[{eth4|po1}] {0|0|1|1|77}"},
    {30, "del stp/portMode/{a|b}.portMode[$port]"},
    {5, "add stp/portMode/a type=Stp::PortModeConfig\n"
        "for M in 1..2: for P in 1..3: set stp/portMode/a.portMode[eth$P] $M"},
    {4, "del stp/portMode/{a|b}"},
    {3, "del stp/portMode/a\n"
        "add stp/portMode/a type=Stp::PortModeConfig\n"
        "set stp/portMode/a.portMode[{eth1|eth2|eth3}] {1|1|2}"},
    {1, "del stp/portMode/b\n"
        "add stp/portMode/b type=Kel::Dir"},

    // The external input, and settings that both inputs may give.
    {3, "add stp/input/config/$external type=Stp::Input::ExternalConfig"},
    {4, "del stp/input/config/$external"},
    {2, "del stp/input/config/$external\n"
        "add stp/input/config/$external type=Stp::Input::ExternalConfig\n"
        "set stp/input/config/$external.bridgeAddr {00|06}:00:00:00:00:00"},
    {2, "del $cli\n"
        "add $cli type=Stp::Input::Config\n"
        "set $cli.forceProtocolVersion $mode"},
    {2, "del stp/input/config/cliReq\n"
        "add stp/input/config/cliReq type=Stp::Input::ConfigReq"},
    {8, "set stp/input/config/$external.bridgeAddr {00|00|06}:00:00:00:00:00"},
    {10, "{add|del} stp/input/config/{cli|$external}.portConfig[{eth1|po1}]"},
    {4, "add $cli.stpiConfig[Vl10]\n"
        "add $cli.stpiConfig[Vl10].mstiConfig[Vl10]\n"
        "add $cli.stpiConfig[Vl10].mstiConfig[Vl10].mstiPortConfig[$port]"},
    {4, "add stp/input/config/$external.stpiConfig[Vl10]\n"
        "add stp/input/config/$external.stpiConfig[Vl10].stpiPortConfig[$port]"},
    {6, "del stp/input/config/{cli|$external}.stpiConfig[Vl10]"},

    // Pairs: eth1 with eth2 or eth3, and eth4 with po1.
    {15, "del $cli.backupToBackupIntfConfig[eth2]\n"
         "del $cli.backupToBackupIntfConfig[eth3]\n"
         "del $cli.backupIntfConfig[eth1]\n"
         "add $cli.backupIntfConfig[eth1] backupIntfName=$backup\n"
         "set $cli.backupToBackupIntfConfig[$backup] $cli.backupIntfConfig[eth1]"},
    {10, "add $cli.backupIntfConfig[eth4] backupIntfName=po1\n"
         "set $cli.backupToBackupIntfConfig[po1] $cli.backupIntfConfig[eth4]"},
    {8, "{stop|advance 0}\n"
        "del $cli.backupIntfConfig[eth1]\n"
        "del $cli.backupToBackupIntfConfig[eth2]\n"
        "del $cli.backupToBackupIntfConfig[eth3]"},
    {4, "del $cli.backupToBackupIntfConfig[po1]\n"
        "del $cli.backupIntfConfig[eth4]"},
    {6, "add $cli.backupIntfConfig[eth1] backupIntfName=$backup"},
    {3, "add $cli.backupIntfConfig[eth4] backupIntfName=po1"},
    {8, "set $cli.backupToBackupIntfConfig[$backup] $cli.backupIntfConfig[eth1]"},
    {4, "set $cli.backupToBackupIntfConfig[po1] $cli.backupIntfConfig[eth4]"},
    {8, "del $cli.backupToBackupIntfConfig[{eth2|eth3|po1}]"},
    {5, "del $cli.backupIntfConfig[$primary]"},
    {5, "del $cli.backupIntfConfig[eth1]\nadd $cli.backupIntfConfig[eth1] backupIntfName=$backup"},
    // Pairs that share an interface: chained, sharing a backup, naming each other or themselves.
    {8, "del $cli.backupIntfConfig[eth2]\n"
        "add $cli.backupIntfConfig[eth2] backupIntfName={eth3|eth3|eth1}"},
    {6, "del $cli.backupIntfConfig[eth3]\n"
        "add $cli.backupIntfConfig[eth3] backupIntfName={eth1|eth2|eth4}"},
    {6, "del $cli.backupIntfConfig[eth4]\n"
        "add $cli.backupIntfConfig[eth4] backupIntfName=$backup\n"
        "set $cli.backupToBackupIntfConfig[$backup] $cli.backupIntfConfig[eth4]"},
    {3, "del $cli.backupIntfConfig[$port]\n"
        "add $cli.backupIntfConfig[$port] backupIntfName=$port"},
    {10, "del $cli.backupIntfConfig[{eth2|eth3|eth4|po1}]"},
    // A primary comes back, and another pair that shares an interface with it changes, or port
    // mode 1 holds that pair's sides forwarding and lets them go, while it waits for its delay.
    {5, WHILE_ETH1_WAITS "del bridging/config.vlanConfig[10].intf[{eth3|eth2}]\n"
                         "advance 0.05"},
    {5, WHILE_ETH1_WAITS "set $cli.backupIntfConfig[eth2].backupPreferredVlans[10] {true|false}\n"
                         "advance 0.05"},
    {5, WHILE_ETH1_WAITS "add stp/portMode/a type=Stp::PortModeConfig\n"
                         "set stp/portMode/a.portMode[eth3] 1\n"
                         "set stp/portMode/a.portMode[eth2] 1\n"
                         "advance 0.05\n"
                         "del stp/portMode/a.portMode[{eth2|eth3}]\n"
                         "advance 0.05"},
    {12, "set $cli.backupIntfConfig[{eth2|eth3|eth4}].backupPreferredVlans[$vlan] {true|false}"},
    {4, "set $cli.backupIntfConfig[{eth2|eth3|eth4}].preemptionDelay {0|15|300}"},
    {50, "del bridging/config.vlanConfig[{10|20}].intf[{eth1|eth1|$backup}]"},
    {80, "set bridging/config.vlanConfig[{10|20}].intf[{eth1|eth1|$backup}] true"},
    {25, "set $cli.backupIntfConfig[$primary].backupPreferredVlans[$vlan] {true|true|false}"},
    {10, "del $cli.backupIntfConfig[$primary].backupPreferredVlans[$vlan]"},
    {20, "set $cli.backupIntfConfig[$primary].preemptionDelay {0|15|300}"},
    {15, "set $cli.backupIntfConfig[$primary].macMoveBurst {0|1|5}\n"
         "set $cli.backupIntfConfig[$primary].initialMacMoveDelay {0|10}\n"
         "set $cli.backupIntfConfig[$primary].interMacMoveBurstDelay {1|20}"},

    // The FDB table, which may come only after the backup topologies, or go while they are there.
    {3, "stop\ndel bridging/status"},
    {2, "del bridging/status"},
    {8, "add bridging/status type=Crum::Bridging::Status"},
    {15, "set bridging/status.crumFdbStatus[$vlan,{00|02|04}:00:00:00:00:00] $port"},
    {15, "del bridging/status.crumFdbStatus[$vlan,{00|02|04}:00:00:00:00:00]"},

    // The protocol engine's decisions.
    {150, "set stp/status.stpiStatus[Vl$vlan].mstiStatus[Vl$vlan].mstiPortStatus[$port].state "
          "{discarding|discarding|learning|learning|forwarding|forwarding|7}"},
    {100, "set stp/status.stpiStatus[Common].mstiStatus[$common].mstiPortStatus[$port].state "
          "{discarding|discarding|learning|learning|forwarding|forwarding|7}"},
    {40, "set stp/status.stpiStatus[Vl$vlan].mstiStatus[Vl$vlan].mstiPortStatus[$port].fdbFlush {1|2}"},

    // Two instances that report one topology, and withdraw it one after the other.
    {30, "add stp/status.stpiStatus[$instance]\n"
         "add stp/status.stpiStatus[$instance].mstiStatus[$topology]\n"
         "add stp/status.stpiStatus[$instance].mstiStatus[$topology].mstiPortStatus[$port]\n"
         "set stp/status.stpiStatus[$instance].mstiStatus[$topology].mstiPortStatus[$port].state "
         "{discarding|learning|forwarding|forwarding|7}"},
    {15, "del stp/status.stpiStatus[Other].mstiStatus[{Vl$vlan|Cist|Msti1}]"},
    {10, "del stp/status.stpiStatus[Common].mstiStatus[Vl$vlan]"},
    {30, "del stp/status.stpiStatus[Vl$vlan].mstiStatus[{Cist|Msti1}]"},
    {5, "del stp/status.stpiStatus[Other]"},

    // Malformed topology names: reported by either peer, or left by an earlier run.
    {4, "add bridging/topology/status.topoStatus[$junk] nonce={0|3}\n"
        "add bridging/topology/status.topoStatus[$junk].topoPortStatus[$port]"},
    {20, "del bridging/topology/status.topoStatus[$junk]"},
    {3, "add stp/status.stpiStatus[$junk]\n"
        "add stp/status.stpiStatus[$junk].mstiStatus[$junk]\n"
        "add stp/status.stpiStatus[$junk].mstiStatus[$junk].mstiPortStatus[$port]"},
    {2, "stop\n"
        "add bridging/topology/config.topoConfig[$junk] nonce={0|3} defaultState=blocking\n"
        "add bridging/topology/config.topoConfig[$junk].topoPortConfig[$port] nonce=1 state=blocking"},

    // An interface that is a side of two pairs goes and comes back, beside a side that forwards:
    // eth1 and another name each other, the survivor's pair made first so that it forwards, or eth3
    // backs up eth1 and eth2, preferred by eth2's pair, and comes back after a start that may find
    // the forwarding plane not configured.
    {4, "del $cli.backupIntfConfig[eth1]\n"
        "del $cli.backupIntfConfig[$backup]\n"
        "add $cli.backupIntfConfig[$backup] backupIntfName=eth1\n"
        "add $cli.backupIntfConfig[eth1] backupIntfName=$backup\n"
        "advance 0.1\n"
        "del interface/config/all.intfConfig[eth1]\n"
        "advance {0|0.1}\n"
        "add interface/config/all.intfConfig[eth1]"},
    {4, "del $cli.backupIntfConfig[eth1]\n"
        "del $cli.backupIntfConfig[$backup]\n"
        "add $cli.backupIntfConfig[eth1] backupIntfName=$backup\n"
        "add $cli.backupIntfConfig[$backup] backupIntfName=eth1\n"
        "advance 0.1\n"
        "del interface/config/all.intfConfig[$backup]\n"
        "advance {0|0.1}\n"
        "add interface/config/all.intfConfig[$backup]"},
    {4, "del $cli.backupIntfConfig[eth1]\n"
        "del $cli.backupIntfConfig[eth2]\n"
        "add $cli.backupIntfConfig[eth1] backupIntfName=eth3\n"
        "add $cli.backupIntfConfig[eth2] backupIntfName=eth3\n"
        "set $cli.backupIntfConfig[eth2].backupPreferredVlans[{10|20}] true\n"
        "advance 0.1\n"
        "{stop|advance 0}\n"
        "del interface/config/all.intfConfig[eth3]\n"
        "set bridging/topology/status.hardwareConfigured {true|false}\n"
        "start\n"
        "add interface/config/all.intfConfig[eth3]\n"
        "set bridging/topology/status.hardwareConfigured true"},
    // A start 50 ms after the mode became backup, and a primary that leaves and comes back within
    // the delay that the start gave its pair's ports.
    {4, "del $cli.backupIntfConfig[eth2]\n"
        "del $cli.backupIntfConfig[eth3]\n"
        "del $cli.backupIntfConfig[eth4]\n"
        "del $cli.backupIntfConfig[eth1]\n"
        "add $cli.backupIntfConfig[eth1] backupIntfName=$backup\n"
        "set $cli.forceProtocolVersion {rstp|rapidPvstp|none}\n"
        "set $cli.backupIntfConfig[eth1].preemptionDelay 300\n"
        "add bridging/config.vlanConfig[10]\n"
        "set bridging/config.vlanConfig[10].adminState active\n"
        "for P in 1..4: set bridging/config.vlanConfig[10].intf[eth$P] true\n"
        "advance 0.1\n"
        "set $cli.forceProtocolVersion backup\n"
        "advance 0.05\n"
        "stop\n"
        "start\n"
        "del bridging/config.vlanConfig[10].intf[eth1]\n"
        "advance 0.1\n"
        "set bridging/config.vlanConfig[10].intf[eth1] true\n"
        "advance 0.1\n"
        "advance 0.1\n"
        "advance 0.1"},

    // Port settings in either input, which may name the same port. The default point-to-point
    // setting is not one that is merged.
    {8, "add $cli.portConfig[$port]\n"
        "set $cli.portConfig[$port]." PORT_SETTING},
    {8, "add stp/input/config/$external.portConfig[$port]\n"
        "set stp/input/config/$external.portConfig[$port]." PORT_SETTING},
    {9, "del stp/input/config/{cli|$external}.portConfig[$port]"},
    {6, "add $cli.portConfig[$port]\n"
        "add stp/input/config/$external.portConfig[$port]\n"
        "set stp/input/config/$external.portConfig[$port]." PORT_SETTING "\n"
        "del $cli.portConfig[$port]"},

    // A pair that comes back with its backup, which it prefers in VLAN 10: no other pair shares
    // its interfaces, so that it alone decides.
    {6, "del $cli.backupIntfConfig[eth2]\n"
        "del $cli.backupIntfConfig[eth3]\n"
        "del $cli.backupIntfConfig[eth4]\n"
        "del $cli.backupIntfConfig[eth1]\n"
        "add $cli.backupIntfConfig[eth1] backupIntfName=$backup\n"
        "set $cli.backupIntfConfig[eth1].backupPreferredVlans[10] true\n"
        "set bridging/config.vlanConfig[10].intf[eth1] true\n"
        "set bridging/config.vlanConfig[10].intf[$backup] true\n"
        "advance 0.1\n"
        "del interface/config/all.intfConfig[$backup]\n"
        "advance 0.1\n"
        "add interface/config/all.intfConfig[$backup]"},
    // Two pairs that name each other come into force one after the other.
    {6, "del $cli.backupIntfConfig[eth1]\n"
        "del $cli.backupIntfConfig[eth2]\n"
        "add $cli.backupIntfConfig[eth2] backupIntfName=eth1\n"
        "advance 0.1\n"
        "add $cli.backupIntfConfig[eth1] backupIntfName=eth2"},

    // Private VLANs at the limit in rapidPvstp. A secondary with a port in switchport mode 3 names a
    // suspended primary that finds no room, and room comes free, during a start or not, by every
    // road; or another secondary, on which spanning tree is disabled, names the primary too.
    {10, "set $cli.forceProtocolVersion rapidPvstp\n"
         "add bridging/config.vlanConfig[30]\n"
        "set bridging/config.vlanConfig[30].intf[$port] true\n"
        "set bridging/config.switchIntfConfig[$port].switchportModeAndNativeVlan 3,1\n"
        "for V in 2..3: set bridging/config.vlanConfig[$V0].adminState active\n"
        "set bridging/topology/status.maximumTopologiesSupported {3|3|4}\n"
        "set bridging/config.vlanConfig[10].adminState suspended\n"
        "set bridging/config.vlanConfig[30].primaryVlan 10\n"
        "advance 0.1\n"
        "{advance 0|advance 0|stop}\n"
        "{set bridging/config.vlanConfig[20].adminState suspended|"
        "set bridging/config.vlanConfig[20].adminState 9|del bridging/config.vlanConfig[20]|"
        "set $cli.disabledVlan[20] true|"
        "set $cli.forceProtocolVersion backup\nset $cli.forceProtocolVersion rapidPvstp}"},
    {6, "set bridging/config.switchIntfConfig[$port].switchportModeAndNativeVlan 3,1\n"
        "set bridging/topology/status.maximumTopologiesSupported {3|4}\n"
        "set bridging/config.vlanConfig[10].adminState suspended\n"
        "set bridging/config.vlanConfig[{1|30}].primaryVlan 10\n"
        "advance 0.1\n"
        "set $cli.disabledVlan[20] true\n"
        "set bridging/config.vlanConfig[20].primaryVlan 10"},
    // At a limit of three (NoStp, Vl1, Vl20), VLAN 1 names the suspended VLAN 10, which finds no
    // room; then VLAN 20 leaves spanning tree and names 10 too, which frees the room for 1's sake.
    {8, "set $cli.forceProtocolVersion rapidPvstp\n"
        "del bridging/config.vlanConfig[30]\n"
        "add bridging/config.vlanConfig[1]\n"
        "add bridging/config.vlanConfig[10]\n"
        "add bridging/config.vlanConfig[20]\n"
        "del $cli.disabledVlan[20]\n"
        "set bridging/config.vlanConfig[1].primaryVlan 0\n"
        "set bridging/config.vlanConfig[20].primaryVlan 0\n"
        "set bridging/config.vlanConfig[1].adminState active\n"
        "set bridging/config.vlanConfig[20].adminState active\n"
        "set bridging/config.vlanConfig[10].adminState suspended\n"
        "set bridging/config.vlanConfig[1].intf[$port] true\n"
        "set bridging/config.switchIntfConfig[$port].switchportModeAndNativeVlan 3,1\n"
        "set bridging/topology/status.maximumTopologiesSupported 3\n"
        "advance 0.1\n"
        "set bridging/config.vlanConfig[1].primaryVlan 10\n"
        "advance 0.1\n"
        "set $cli.disabledVlan[20] true\n"
        "set bridging/config.vlanConfig[20].primaryVlan 10\n"
        "advance 0.1"},
    // A suspended primary's tree that its last follower leaves by being suspended, or that a
    // suspended VLAN makes by naming it.
    {6, "set bridging/topology/status.maximumTopologiesSupported {3|4|0}\n"
        "set bridging/config.vlanConfig[10].adminState suspended\n"
        "set bridging/config.vlanConfig[$secondary].adminState {active|suspended}\n"
        "set bridging/config.vlanConfig[$secondary].primaryVlan 10\n"
        "advance 0.1\n"
        "set bridging/config.vlanConfig[$secondary].adminState suspended"},
    // Two VLANs that name each other as primary, one of them suspended: at the limit, until room
    // comes, and across a hitless start.
    {6, "set bridging/topology/status.maximumTopologiesSupported {2|3}\n"
        "for V in 1..3: set bridging/config.vlanConfig[$V0].adminState active\n"
        "set bridging/config.vlanConfig[{1|30}].adminState suspended\n"
        "set bridging/config.vlanConfig[{10|20}].adminState suspended\n"
        "set bridging/config.vlanConfig[10].primaryVlan 20\n"
        "set bridging/config.vlanConfig[20].primaryVlan 10\n"
        "advance 0.1\n"
        "{stop\nstart|advance 0}\n"
        "advance 0.1\n"
        "set bridging/topology/status.maximumTopologiesSupported {3|4|0}"},
    {5, "set $cli.forceProtocolVersion rapidPvstp\n"
        "set bridging/config.vlanConfig[{10|20}].adminState suspended\n"
        "set bridging/config.vlanConfig[10].primaryVlan 20\n"
        "set bridging/config.vlanConfig[20].primaryVlan 10\n"
        "set rusk/hardware/status.restarted true\n"
        "set rusk/hardware/status.reason 1\n"
        "start\npeer forwarding on\npeer engine on\nadvance 1",
     ChangeKind::Then::checkAndRestart},

    // Three interfaces that back each other up in a ring, in backup mode. One leaves, so that the
    // pair left lets an interface later by name forward alone, and comes back into the ring.
    {5, "set $cli.forceProtocolVersion backup\n"
        "del $cli.backupIntfConfig[eth2]\n"
        "del $cli.backupIntfConfig[eth3]\n"
        "del $cli.backupIntfConfig[eth4]\n"
        "add $cli.backupIntfConfig[eth2] backupIntfName=eth3\n"
        "add $cli.backupIntfConfig[eth3] backupIntfName=eth4\n"
        "add $cli.backupIntfConfig[eth4] backupIntfName=eth2\n"
        "advance 0.1\n"
        "del interface/config/all.intfConfig[$backup]\n"
        "advance {0|0.1}\n"
        "add interface/config/all.intfConfig[$backup]"},
    // eth1 is a side of two pairs in backup mode: backed up with a delay, and the backup of eth4,
    // whose pair prefers it in VLAN 10 and may have a longer delay. While eth1 waits beside its
    // forwarding backup, eth4 leaves, and then another port, which may be the last beside eth1.
    {6, "set $cli.forceProtocolVersion backup\n"
        "del $cli.backupIntfConfig[eth4]\n"
        "add $cli.backupIntfConfig[eth4] backupIntfName=eth1\n"
        "set $cli.backupIntfConfig[eth4].backupPreferredVlans[10] true\n"
        "set $cli.backupIntfConfig[eth4].preemptionDelay {0|400}\n"
        "del $cli.backupIntfConfig[eth1]\n"
        "add $cli.backupIntfConfig[eth1] backupIntfName=$backup\n"
        "set $cli.backupIntfConfig[eth1].preemptionDelay 300\n"
        "peer forwarding on\n"
        "add bridging/config.vlanConfig[10]\n"
        "set bridging/config.vlanConfig[10].adminState active\n"
        "for P in 1..4: set bridging/config.switchIntfConfig[eth$P].switchportModeAndNativeVlan trunk,1\n"
        "for P in 1..4: set bridging/config.vlanConfig[10].intf[eth$P] true\n"
        "advance 0.5\n"
        "advance 0.5\n"
        "del bridging/config.vlanConfig[10].intf[eth1]\n"
        "advance 0.1\n"
        "set bridging/config.vlanConfig[10].intf[eth1] true\n"
        "advance 0.1\n"
        "del bridging/config.vlanConfig[10].intf[eth4]\n"
        "advance 0.05\n"
        "del bridging/config.vlanConfig[10].intf[{$backup|eth2|eth3}]\n"
        "advance 0.05\n"
        "advance 0.15"},
};

constexpr ChangeKind setUpKinds[] = {
    {0, "set bridging/config.bridgeMacAddr 02:00:00:00:00:00\n"
        "set bridging/topology/status.hardwareConfigured true"},
    {0, "set $cli.forceProtocolVersion $mode"},
    {0, "for P in 1..4: add interface/config/all.intfConfig[eth$P]"},
    {0, "for P in 1..4: add interface/status/eth/intf.intfStatus[eth$P] type=Interface::EthPhyIntfStatus\n"
        "for P in 1..4: set interface/status/eth/intf.intfStatus[eth$P].portId $P"},
    {0, "for P in 1..4: add bridging/config.switchIntfConfig[eth$P]"},
    {0, "for P in 1..2: set bridging/config.switchIntfConfig[eth$P].switchportModeAndNativeVlan trunk,1"},
    {0, "for P in 3..4: set bridging/config.switchIntfConfig[eth$P].switchportModeAndNativeVlan access,20"},
    {0, "for V in 1..2: add bridging/config.vlanConfig[$V0]\n"
        "for V in 1..2: for P in 1..4: set bridging/config.vlanConfig[$V0].intf[eth$P] true"},
    {0, "set bridging/config.vlanConfig[20].primaryVlan {0|10}"},
    {0, "add $cli.backupIntfConfig[eth1] backupIntfName=$backup\n"
        "set $cli.backupToBackupIntfConfig[$backup] $cli.backupIntfConfig[eth1]"},
};
// clang-format on
#undef WHILE_ETH1_WAITS
#undef PORT_SETTING

}  // namespace

std::span<ChangeKind const> ChangeSource::kinds() { return changeKinds; }

ChangeSource::ChangeSource(U32 seed) : random_(seed) {
  for (ChangeKind const& kind : changeKinds) {
    bool const isLeftOut = kind.then == ChangeKind::Then::nothing && random_() % 3 == 0;
    if (!isLeftOut) lots_.insert(lots_.end(), kind.weight, &kind);
  }
}

std::vector<Change> ChangeSource::setUp() {
  std::vector<Change> changes;
  for (ChangeKind const& kind : setUpKinds) changes.push_back({&kind, expanded(kind.pattern)});
  return changes;
}

Change ChangeSource::next() {
  ChangeKind const* const kind = lots_[random_() % lots_.size()];
  return {kind, expanded(kind->pattern)};
}

std::string ChangeSource::expanded(std::string_view pattern) {
  std::string text(pattern);
  for (auto const& [name, values] : variables) {
    std::string_view const value = oneOf(values);
    for (std::size_t at = 0; (at = text.find(name)) != std::string::npos;) {
      text.replace(at, name.size(), value);
    }
  }
  for (std::size_t open = 0; (open = text.find('{')) != std::string::npos;) {
    std::size_t const length = text.find('}', open) - open - 1;
    text.replace(open, length + 2, std::string(oneOf(text.substr(open + 1, length))));
  }
  return text;
}

std::string_view ChangeSource::oneOf(std::string_view alternatives) {
  auto const count = std::count(alternatives.begin(), alternatives.end(), '|') + 1;
  for (auto skip = random_() % count; skip > 0; --skip) {
    alternatives.remove_prefix(alternatives.find('|') + 1);
  }
  return alternatives.substr(0, alternatives.find('|'));
}

}  // namespace RandomTest
