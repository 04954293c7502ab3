/*
 * Tests SocketPam over a pair of linked interfaces in a network namespace, and skips where none
 * can be set up. Reader takes one packet per notification and notes its size, and each pass of the
 * activity manager shows how many notifications were made.
 */
#include "platform/net/SocketPam.h"

#include <gmock/gmock.h>
#include <sys/socket.h>

#include "tests/support/NetNamespace.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Reader : Quarn::Pam::Notifiee {
  void onReadableCount() override {
    auto const pkt = notifier()->rxPkt();
    // A notification without a packet is noted as -1.
    sizes.push_back(pkt ? static_cast<int>(pkt->bytes()) : -1);
  }

  std::vector<int> sizes;
};

class SocketPamTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!NetNamespace::enterWithVeth()) GTEST_SKIP() << "No network namespace is to be had.";
    pam = Kel::make<Quarn::SocketPam>("eth2", 7, 2);
    neighbour = Kel::make<Quarn::SocketPam>("neighbour", 0, 1);
    reader.notifierIs(pam);
  }

  static void send(Quarn::Pam& from, std::size_t size) {
    Quarn::Pkt pkt;
    pkt.newSharedHeadData(size);
    from.txPkt(pkt);
  }

  std::vector<int> readInOnePass() {
    Kel::activityManager()->runFor(0);
    return std::exchange(reader.sizes, {});
  }

  Kel::Ptr<Quarn::Pam> pam;
  Kel::Ptr<Quarn::Pam> neighbour;
  Reader reader;
};

TEST_F(SocketPamTest, NotifiesInBoundedBurstsForAsLongAsPacketsWait) {
  // Sent by pam itself, so its 99 bytes must not turn up among the packets it reads.
  send(*pam, 99);
  for (std::size_t const size : {60, 61, 1500}) send(*neighbour, size);
  // Three packets wait, but one pass delivers only two; the third comes in the next without any
  // new traffic.
  EXPECT_THAT(readInOnePass(), ElementsAre(60, 61));
  EXPECT_THAT(readInOnePass(), ElementsAre(1500));
  EXPECT_THAT(readInOnePass(), IsEmpty());
}

TEST_F(SocketPamTest, CountsEveryFrameThatDoesNotGoOutAndRecoversWithItsLink) {
  ASSERT_TRUE(NetNamespace::ip("link set neighbour down"));
  send(*pam, 60);
  EXPECT_EQ(pam->txFailures(), 1U);

  ASSERT_TRUE(NetNamespace::ip("link set eth2 down"));
  send(*pam, 60);
  EXPECT_EQ(pam->txFailures(), 2U);
  // The link going down wakes the reader once without a packet, and must not keep waking it.
  EXPECT_THAT(readInOnePass(), ElementsAre(-1));
  EXPECT_THAT(readInOnePass(), IsEmpty());

  ASSERT_TRUE(NetNamespace::ip("link set eth2 up") && NetNamespace::ip("link set neighbour up"));
  neighbour->rxPkt();  // Takes the error that its own link left.
  send(*pam, 60);
  // Still 2, so the packet went out, and the next line finds it at the other end.
  EXPECT_EQ(pam->txFailures(), 2U);
  EXPECT_TRUE(neighbour->rxPkt());
}

TEST_F(SocketPamTest, TheSocketHasItsPriority) {
  Quarn::SendingSocket const socket("eth2", 7);
  // Starts at 0 so that a failed getsockopt cannot pass for the expected priority.
  int priority = 0;
  socklen_t size = sizeof priority;
  getsockopt(socket.file(), SOL_SOCKET, SO_PRIORITY, &priority, &size);
  EXPECT_EQ(priority, 7);
}

}  // namespace
