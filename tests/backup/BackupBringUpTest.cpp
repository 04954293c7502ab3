#include <algorithm>
#include <map>

#include "platform/interface/EthDevPamManager.h"
#include "tests/backup/ReportedBackupTest.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::SizeIs;
using testing::StartsWith;
using testing::UnorderedElementsAre;

class BackupBringUpTest : public ReportedBackupTest {
 protected:
  std::map<std::string, U32> mounts() const {
    std::map<std::string, U32> modes;
    for (auto const& [path, mount] : agent().entityManager()->anchoredMounts()) {
      modes.emplace(path.view(), mount.mode);
    }
    return modes;
  }

  Lines drainedPorts() const {
    Lines ports;
    for (auto const& [intf, reader] : parent().pamReader()) ports.push_back(Kel::concat(intf));
    return ports;
  }

  std::map<int, std::string> mirror() const {
    std::map<int, std::string> ports;
    for (auto const& [addr, intf] : machine().fdbTable()) {
      ports.emplace(addr.bytes().back(), Kel::concat(intf));
    }
    return ports;
  }
};

TEST_F(BackupBringUpTest, TablesAndSocketsAreHeldFromTheFirstBackupTopologyToTheLast) {
  play("add interface/status/eth/intf.intfStatus[Vlan10]");
  for (int round = 0; round < 2; ++round) {
    EXPECT_THAT(mounts(), IsEmpty());
    report("Bkup10");
    Kel::Ptr const sockets = parent().ethDevPamCollection();
    report("Bkup20");
    withdraw("Bkup10");
    EXPECT_THAT(mounts(),
                ElementsAre(Pair("bridging/status", 1), Pair("kni/ns/default/status", 3)));
    EXPECT_EQ(sockets, parent().ethDevPamCollection());
    EXPECT_EQ(parent().ethDevPamManager()->sockPrio(), 7U);
    EXPECT_THAT(drainedPorts(), UnorderedElementsAre("eth1", "eth2", "eth3"));

    withdraw("Bkup20");
    EXPECT_THAT(drainedPorts(), IsEmpty());
    EXPECT_TRUE(sockets->intfPam().empty());
    EXPECT_FALSE(sockets->hasNotifiees());
    EXPECT_FALSE(fdb()->hasNotifiees());
    EXPECT_FALSE(entity<Interface::AllIntfStatusDir>("interface/status/all")->hasNotifiees());
  }
}

TEST_F(BackupBringUpTest, TheMirrorFollowsTheEntriesOfItsOwnVlan) {
  learn({1, 2, 3, 4});
  learn({5}, "eth3", 11);
  forget(1);  // Moves another entry within the table.
  forget(4);
  report();
  EXPECT_THAT(mirror(), ElementsAre(Pair(2, "eth3"), Pair(3, "eth3")));

  play(R"(
    set bridging/status.crumFdbStatus[10,02:00:00:00:00:02] eth1
    del bridging/status.crumFdbStatus[10,02:00:00:00:00:03]
    set bridging/status.crumFdbStatus[10,02:00:00:00:00:06] eth2
    set bridging/status.crumFdbStatus[11,02:00:00:00:00:02] eth3
    set bridging/status.crumFdbStatus[4095,02:00:00:00:00:07] eth3
    expect bridging/status.crumFdbStatus[10,02:00:00:00:00:06] eth2
    expect bridging/status.crumFdbStatus[10,02:00:00:00:00:03] absent
    expect bridging/status.crumFdbStatus count 5)");
  EXPECT_THAT(mirror(), ElementsAre(Pair(2, "eth1"), Pair(6, "eth2")));
  EXPECT_THAT(takeExceptions(), ElementsAre("VlanId::value < 1 or > 4094 not allowed"));
}

TEST_F(BackupBringUpTest, ACorruptTableIsReportedAndWhatCanBeReadOfItIsMoved) {
  learn({1, 2, 3, 4});
  fdb()->damageIs({.unreadableEntry = Bridging::HostKey{10, addr(2)}, .reachableKeys = 3});
  report();
  EXPECT_THAT(mirror(), ElementsAre(Pair(1, "eth3"), Pair(2, ""), Pair(3, "eth3")));
  EXPECT_THAT(takeExceptions(),
              ElementsAre("The FDB table is corrupt: unreadable entry 10,02:00:00:00:00:02",
                          "The FDB table is corrupt: broken key chain"));

  learn({2}, "eth1");
  EXPECT_THAT(takeExceptions(), ElementsAre(StartsWith("The FDB table is corrupt")));
  portIs("eth2", "forwarding");
  EXPECT_THAT(mirror(), SizeIs(2));
  EXPECT_THAT(takeMoved(), UnorderedElementsAre(1, 3));
}

TEST_F(BackupBringUpTest, MachinesBuiltWithoutTheTableStartEmptyAndAreRebuiltWhenItAttaches) {
  play("del bridging/status");
  report();
  portIs("eth2", "forwarding");
  Kel::Ptr const sockets = parent().ethDevPamCollection();
  report("Bkup20");
  EXPECT_THAT(movedWithin(1), IsEmpty());

  play("add bridging/status type=Crum::Bridging::Status");
  learn({1, 2});
  report("Bkup30");
  EXPECT_THAT(movedWithin(1), UnorderedElementsAre(1, 2));
  EXPECT_EQ(sockets, parent().ethDevPamCollection());
  learn({3});
  EXPECT_THAT(mirror(), SizeIs(3));
}

TEST_F(BackupBringUpTest, ATableThatAppearsLaterIsLookedForEverySecond) {
  auto const waits = [&] {
    return std::ranges::count_if(takeTraces(), [](std::string const& trace) {
      return trace.starts_with("Waiting for the FDB table");
    });
  };
  traceLevelsIs({2});
  play("del bridging/status");
  report();
  portIs("eth2", "forwarding");
  host.advance(2.5);
  EXPECT_EQ(waits(), 3);

  play("add bridging/status type=Crum::Bridging::Status");
  learn({1, 2});
  EXPECT_THAT(movedWithin(1), UnorderedElementsAre(1, 2));
  EXPECT_EQ(machine().crumBridgingStatus(), fdb());
  host.advance(2);
  EXPECT_EQ(waits(), 0);

  withdraw("Bkup10");
  play("del bridging/status");
  report();
  withdraw("Bkup10");
  takeTraces();
  host.advance(2);
  EXPECT_EQ(waits(), 0);
}

TEST_F(BackupBringUpTest, ATableReplacedWhileInUseIsFoundAgainWithinASecond) {
  report();
  learn({1});
  auto const first = fdb();
  play("del bridging/status");
  host.advance(1.5);
  EXPECT_NE(machine().crumBridgingStatus(), first);
  EXPECT_EQ(machine().crumBridgingStatus(), nullptr);
  EXPECT_THAT(mirror(), IsEmpty());

  play("add bridging/status type=Crum::Bridging::Status");
  host.advance(1);
  EXPECT_EQ(parent().crumBridgingStatus(), fdb());
  EXPECT_EQ(machine().crumBridgingStatus(), fdb());
  learn({2});
  portIs("eth2", "forwarding");
  EXPECT_THAT(movedWithin(1), ElementsAre(2));
}

TEST_F(BackupBringUpTest, ATopologyWithoutAVlanNumberIsTracedAndMovesNothing) {
  learn({1}, "eth3", 1);
  traceLevelsIs({2});
  for (std::string const name : {"Bkup", "Bkup0", "Bkup4095", "Bkupx"}) {
    report(name);
    portIs("eth2", "forwarding", name);
    EXPECT_THAT(takeTraces(), Contains(StartsWith("No MAC moves in " + name)));
    EXPECT_TRUE(parent().backupTopologyStatusSm(name)->topoPortStatusWatcher().empty());
  }
  EXPECT_THAT(movedWithin(1), IsEmpty());
}

TEST_F(BackupBringUpTest, ASocketIsDrainedOfOnePacketPerNotification) {
  report();
  traceLevelsIs({2});
  auto const socket = Kel::make<ScriptedPam>("eth9");
  socket->waitingSizes = {64, 70};
  parent().ethDevPamCollection()->intfPamIs(Quarn::IntfId("eth9"), socket);
  EXPECT_THAT(takeTraces(), IsEmpty());
  socket->readableCountInc(1);
  EXPECT_THAT(takeTraces(), ElementsAre(StartsWith("read drain on eth9 len : 64 err : ")));

  scriptSocketOf("eth9");
  socket->readableCountInc(1);
  EXPECT_THAT(takeTraces(), ElementsAre(StartsWith("read drain on eth9 len : -1 err : ")));
}

}  // namespace
