#pragma once

#include <deque>

#include "backup/BackupTopologyStatusSm.h"
#include "platform/net/SimulatedPam.h"
#include "tests/support/SwitchTest.h"
#include "topology-status/BrTopologyStatusSm.h"

// A socket that fails, and receives, when the test says so.
struct ScriptedPam : Quarn::SimulatedPam {
  using SimulatedPam::SimulatedPam;

  void txPkt(Quarn::Pkt const& pkt) override {
    if (framesToPass == 0) return txFailuresInc(1);
    --framesToPass;
    SimulatedPam::txPkt(pkt);
  }

  Kel::Ptr<Quarn::Pkt> rxPkt() override {
    if (waitingSizes.empty()) return nullptr;
    auto pkt = Quarn::globalPktManager()->newPkt();
    pkt->newSharedHeadData(waitingSizes.front());
    waitingSizes.pop_front();
    return pkt;
  }

  int framesToPass = 1000;
  std::deque<std::size_t> waitingSizes;
};

// A running agent with the pair eth1/eth2, which sends bursts of 3 every 10 ms, and the unpaired
// port eth3. The test is the forwarding plane.
class ReportedBackupTest : public SwitchTest {
 protected:
  using Addrs = std::vector<int>;  // Each stands for 02:00:00:00:00:NN, but 0 for all zeros.

  ReportedBackupTest() {
    play(R"(
      for P in 1..3: add interface/config/all.intfConfig[eth$P]
      for P in 1..3: add interface/status/eth/intf.intfStatus[eth$P] type=Interface::EthPhyIntfStatus
      for P in 1..3: add bridging/config.switchIntfConfig[eth$P]
      add stp/input/config/cli.backupIntfConfig[eth1] backupIntfName=eth2
      set stp/input/config/cli.backupToBackupIntfConfig[eth2] stp/input/config/cli.backupIntfConfig[eth1]
      start)");
    configure("dstMacAddress 01:1c:00:00:00:03");
    configure("macMoveBurst 3");
    configure("interMacMoveBurstDelay 10");
  }

  void configure(std::string_view setting) {
    play(Kel::concat("set stp/input/config/cli.backupIntfConfig[eth1].", setting));
  }

  // With all three ports blocking.
  void report(std::string_view topology = "Bkup10") {
    play(Kel::concat("add ", reportOf(topology), "\nfor P in 1..3: add ", reportOf(topology),
                     ".topoPortStatus[eth$P]"));
  }
  void withdraw(std::string_view topology) { play(Kel::concat("del ", reportOf(topology))); }
  void portIs(std::string_view port, std::string_view state, std::string_view topology = "Bkup10") {
    play(Kel::concat("set ", reportOf(topology), ".topoPortStatus[", port, "].state ", state));
  }

  static Quarn::EthAddr addr(int number) {
    return number ? Quarn::EthAddr({2, 0, 0, 0, 0, static_cast<U8>(number)}) : Quarn::EthAddr();
  }
  void learn(Addrs const& addrs, std::string_view port = "eth3", U16 vlan = 10) {
    for (int const n : addrs) fdb()->crumFdbStatusIs({vlan, addr(n)}, {{}, Quarn::IntfId(port)});
  }
  void forget(int number) { fdb()->crumFdbStatusDel({10, addr(number)}); }

  // The addresses that have been moved since the last call, all of which must be on that port.
  Addrs takeMoved(std::string_view port = "eth2") {
    Addrs moved;
    for (std::string const& line : takeOutput()) {
      if (!line.starts_with("frame ")) continue;
      EXPECT_THAT(line, testing::StartsWith(Kel::concat("frame ", port, ' ')));
      moved.push_back(std::stoi(line.substr(line.rfind(' ') + 1 + 22, 2), nullptr, 16));
    }
    return moved;
  }
  Addrs movedWithin(Kel::Seconds time) {
    host.advance(time);
    return takeMoved();
  }

  Kel::Ptr<ScriptedPam> scriptSocketOf(Kel::Name const& port) {
    auto pam = Kel::make<ScriptedPam>(port);
    parent().ethDevPamCollection()->intfPamIs(Quarn::IntfId(port), pam);
    return pam;
  }

  Kel::Ptr<Crum::Bridging::Status> fdb() const {
    return entity<Crum::Bridging::Status>("bridging/status");
  }
  Stp::VellocAgent::BrTopologyStatusSm& parent() const { return *creator().brTopoStatusSm(); }
  Stp::VellocAgent::BackupTopologyStatusSm& machine() const {
    return *parent().backupTopologyStatusSm("Bkup10");
  }

  static std::string reportOf(std::string_view topology) {
    return Kel::concat("bridging/topology/status.topoStatus[", topology, "]");
  }
};
