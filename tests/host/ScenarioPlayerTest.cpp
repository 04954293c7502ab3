/*
 * Runs short scenarios against the host's scenario player and checks the outcome, the error lines
 * and the configuration that results. The fixture first plays a small bridging setup that later
 * paths refer to. A test then plays its own lines, through the inherited play, or through
 * playExpecting where the outcome itself is checked. A false expectation gives the outcome failed
 * and the run goes on; a line that cannot be carried out gives refused and ends it. Error lines
 * start with the name "file" and the number of the scenario line, and what show prints is read
 * back with takeOutput.
 */
#include "host/ScenarioPlayer.h"

#include <istream>
#include <streambuf>
#include <string>

#include "tests/support/SwitchTest.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Outcome = Host::ScenarioPlayer::Outcome;

struct ScenarioPlayerTest : SwitchTest {
  // One scenario line and a fragment of the error that it must give. The error is searched for the
  // fragment, so a case can quote the start of a long list of names and leave out the rest.
  struct Case {
    char const* line;
    char const* error;
  };

  // The tests count on this state: VLAN 10 exists while 9 and 11 do not, entry 10 of the map
  // refers to A, whose nonce is 1, and entry 11 exists but refers to nothing. Another entry here
  // would change the counts and texts that several cases expect.
  ScenarioPlayerTest() {
    play(R"(
      add bridging/config.vlanConfig[10]
      add bridging/topology/config.topoConfig[A] nonce=1 defaultState=blocking
      set bridging/topology/config.vidToTopoMap[10] bridging/topology/config.topoConfig[A]
      set bridging/topology/config.vidToTopoMap[11] None)");
  }

  // Returns the error lines.
  Lines playExpecting(Outcome outcome, std::string const& scenario) {
    std::istringstream in(scenario);
    return playExpecting(outcome, in);
  }
  // Each call makes a new player with new streams on the shared host, so the configuration carries
  // over between calls but old errors do not. What the scenario prints is dropped.
  Lines playExpecting(Outcome outcome, std::istream& in) {
    std::ostringstream out;
    std::ostringstream errors;
    EXPECT_EQ(Host::ScenarioPlayer(host, out, errors).play(in, "file"), outcome);
    return linesOf(errors.str());
  }

  // Takes a snapshot as text. Two equal snapshots mean that nothing that show prints for these
  // three directories has changed.
  Lines everything() {
    play("show bridging\nshow interface\nshow stp");
    return takeOutput();
  }
};

TEST_F(ScenarioPlayerTest, AWrongLineSaysWhyChangesNothingAndEndsTheRun) {
  // Each case is the first line of a run of its own. The numeric cases sit just outside their
  // range, 256 above 255 and 4095 above 4094. Writing a reference takes the path of the target, so
  // the bare name A is refused here, although expect accepts that name when it compares.
  Case const cases[] = {
      {"put x", "unknown command \"put\"; there are: add, set, del,"},
      {"set stp/config.maxAge", "usage: set PATH VALUE"},
      {"set stp/config.bridgeName \"a", "quote is not closed"},
      {"set stp/config..maxAge 1", "expected a path"},
      {"show bridging/config.vlanConfig[10", "expected a path"},
      {"show bridging/config.vlanConfig[10]x", "expected a path"},
      {"show bridging/config[10]", "expected a path"},
      {"show /stp", "expected a path"},
      {"show stp/config/maxAge", "stp/config is no directory"},
      {"show stp/config.maxAge[1]", "stp/config.maxAge is no collection"},
      {"show stp/config.maxAge.x", "stp/config.maxAge has no attributes"},
      {"show bridging/config.vlanConfig[11]", "there is no bridging/config.vlanConfig[11]"},
      {"set stp/confg.maxAge 1", "no stp/confg; the directory has: config, input, portMode,"},
      {"set bridging/config.mac 1", "no attribute \"mac\"; it has: name, bridgeMacAddr,"},
      {"set stp/config.maxHops 256", "expected a number from 0 to 255"},
      {"set stp/config.version fast", "expected none, stp, rstp,"},
      {"set stp/config.disabledVlan[4095] true", "> 4094 not allowed"},
      {"set stp/config.disabledVlan[5] yes", "expected true or false"},
      {"set stp/config.disabledVlan true", "is a collection: name an entry"},
      {"set bridging/config.vlanConfig[11] true", "add the entry"},
      {"set bridging/config.vlanConfig[10].forceNoStp true", "forceNoStp cannot be written"},
      {"set bridging/config.vlanConfig[11].adminState 1", "no bridging/config.vlanConfig[11]"},
      {"set bridging/topology/config.vidToTopoMap[12] A", "the path of the reference's target"},
      {"set bridging/topology/config.vidToTopoMap[12] stp/config", "not an object of the expected"},
      {"set bridging/topology/config.vidToTopoMap[12] stp/config.bridgeName", "is no entity"},
      {"add stp/config.disabledVlan[5]", "use set"},
      {"add bridging/config.vlanConfig[10] forceNoStp=true", "has a different value of true"},
      {"add bridging/config.vlanConfig[11] forceNoStp", "expected name=value"},
      {"add bridging/config.vlanConfig[11] forceNoStp=true forceNoStp=true", "given twice"},
      {"add bridging/config.vlanConfig[11] state=1", "it has: vlanId, forceNoStp"},
      {"add bridging/topology/config.topoConfig[B] nonce=1", "needs a value for defaultState"},
      {"add interface/status/eth/intf.intfStatus[eth1] type=Stp::Config",
       "types Interface::EthIntfStatus, Interface::EthLagIntfStatus, Interface::EthPhyIntfStatus,"},
      {"add stp/portMode/x type=Stp::VellocAgent::Root", "expected one of the types"},
      {"add stp/portMode/x type=Bridging::VlanConfig", "expected one of the types"},
      {"add bridging/config.vlanConfig[ten]", "expected a whole number"},
      {"add stp/portMode/x", "needs type=TYPE"},
      {"add stp/config type=Kel::Dir", "has a different value of Kel::Dir"},
      {"del bridging/config.vlanConfig[11]", "there is no bridging/config.vlanConfig[11]"},
      {"del stp/config.maxAge", "cannot be deleted"},
      {"expect stp/config.version fast", "expected none, stp, rstp,"},
      {"expect stp/confg.portConfig[eth1] absent", "there is no stp/confg"},
      {"expect stp/config.portConfig absent", "is a collection"},
      {"expect stp/config count 0", "is no collection or directory"},
      {"expect stp/portMode count", "usage: expect"},
      {"expect stp/portMode count -1", "expected a number"},
      {"stop", "the agent is not running"},
      {"advance -1", "expected from 0 to"},
      {"advance nan", "expected a number"},
      {"peer engine yes", "usage: peer"},
      {"peer router on", "usage: peer"},
      {"for N in 1..2 start", "usage: for"},
      {"for N in 2..1: start", "the range 2..1 is empty"},
      {"for N in ..: start", "expected a number"},
      {"for N in 1..2: add bridging/config.vlanConfig[$V]", "no loop gives the variable"},
  };
  Lines const before = everything();
  for (auto const& [line, error] : cases) {
    SCOPED_TRACE(line);
    // The second line is there to be skipped: exactly one error, together with the unchanged
    // snapshot, shows that the run ended at the first line.
    EXPECT_THAT(playExpecting(Outcome::refused, Kel::concat(line, "\nset stp/config.maxAge 9")),
                ElementsAre(testing::AllOf(testing::StartsWith("file:1: "), HasSubstr(error))));
    EXPECT_EQ(everything(), before);
  }
  // This has to come after the loop, because its first line does take effect and starts the agent,
  // while the case "stop" needs an agent that is not running.
  EXPECT_THAT(playExpecting(Outcome::refused, "start\nstart"),
              ElementsAre("file:2: the agent is already running"));
}

// Its text, then 16 MiB of one byte: as good as endless.
class Flood : public std::streambuf {
 public:
  // The text is the first get area, so underflow is not called until the text has been read. The
  // area points into the strings, which must therefore stay unchanged while the buffer is in use.
  Flood(std::string text, char byte) : text_(std::move(text)), chunk_(4096, byte) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

  // Subtracts what is still unread in the current chunk from what was handed out: one byte read
  // from the first chunk gives 4096 - 4095 = 1. The result has a meaning only once the text is
  // used up, because before that the get area is the text and given_ is 0.
  std::size_t floodBytesTaken() const {
    return given_ - static_cast<std::size_t>(egptr() - gptr());
  }

 protected:
  int_type underflow() override {
    // given_ grows in steps of 4096, of which 16 MiB is a multiple, so the equality is met
    // exactly, after 4096 chunks. The end keeps a reader that fails to stop from running on
    // forever.
    if (given_ == 16 << 20) return traits_type::eof();
    setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
    given_ += chunk_.size();
    return traits_type::to_int_type(chunk_.front());
  }

 private:
  std::string text_;
  std::string chunk_;
  std::size_t given_ = 0;
};

TEST_F(ScenarioPlayerTest, ABadByteOrAnOverlongLineIsRefusedAsSoonAsItIsRead) {
  struct FloodCase {
    char const* text;
    // A field of its own, because a zero byte within text would end the C string there.
    char byte;
    char const* error;
    // The exact number of flood bytes read before the refusal. For the long line, 65536 bytes are
    // allowed and one more proves the excess; by then 17 chunks or 69632 bytes were handed out, of
    // which 4095 are unread.
    std::size_t taken;
  };
  FloodCase const cases[] = {
      {"set stp/config.maxAge 9\n", '\0', "file:2: expected text, not the byte 0", 1},
      {"# a comment is text too: ", '\x1b', "file:1: expected text, not the byte 27", 1},
      {"", 'x', "file:1: a line is longer than 65536 bytes", 65537},
  };
  for (auto const& [text, byte, error, taken] : cases) {
    SCOPED_TRACE(error);
    Flood flood(text, byte);
    std::istream in(&flood);
    EXPECT_THAT(playExpecting(Outcome::refused, in), ElementsAre(error));
    EXPECT_EQ(flood.floodBytesTaken(), taken);
  }
  // The longest line that is accepted: '#' and 65535 more bytes make 65536. It also has no newline
  // at its end.
  EXPECT_THAT(playExpecting(Outcome::held, '#' + std::string(65535, 'x')), testing::IsEmpty());
}

TEST_F(ScenarioPlayerTest, AFailedExpectationShowsBothValuesAndTheRunGoesOn) {
  Case const cases[] = {
      {"expect stp/config.version 2", "stp/config.version: expected rstp, found mstp"},
      {"expect stp/config.bridgeName a", "expected a, found \"\""},
      {"expect bridging/config.vlanConfig count 2", "expected count 2, found 1"},
      {"expect bridging/config.vlanConfig[10] absent", "expected absent, found 10"},
      {"expect stp/config absent", "expected absent, found config"},
      {"expect stp/config.disabledVlan[5] false", "but there is no stp/config.disabledVlan[5]"},
      {"expect bridging/config.vlanConfig[9].intf count 0", "no bridging/config.vlanConfig[9]"},
      {"expect bridging/topology/config.vidToTopoMap[10] B", "expected B, found A"},
      {"expect bridging/topology/config.vidToTopoMap[10] a/1.5", "expected a/1.5, found A"},
      {"expect bridging/topology/config.vidToTopoMap[11] absent", "found None"},
      {"expect bridging/topology/config.vidToTopoMap[11].nonce 1", "refers to nothing"},
      {"for V in 9..11: expect bridging/config.vlanConfig[$V] absent", "found 10 (V=10)"},
  };
  for (auto const& [line, error] : cases) {
    SCOPED_TRACE(line);
    EXPECT_THAT(playExpecting(Outcome::failed, Kel::concat(line, "\n\n", line)),
                ElementsAre(HasSubstr(error), testing::StartsWith("file:3: ")));
  }
}

// Most values are written in one spelling and expected in another, such as 0a and 0A, or 1 and 01
// in the quoted specification, where '#' starts no comment. The number 77 is accepted although it
// has no name. The last line holds although VLAN 11 itself is missing, whereas a count below a
// missing entry fails.
TEST_F(ScenarioPlayerTest, ValuesAreReadByTheirType) {
  play(R"(
    set stp/config.version 101  # A comment.
    expect stp/config.version rapidPvstp
    set stp/config.version 77
    expect stp/config.version 77
    set stp/config.bridgeAddr 02:00:00:00:00:0a
    expect stp/config.bridgeAddr 02:00:00:00:00:0A
    expect bridging/topology/config.agingTime 300.0
    set stp/config.mstConfigSpec "a #region,1,000a0005"
    expect stp/config.mstConfigSpec "a #region,01,000A0005"
    set stp/config.bridgeName x
    set stp/config.bridgeName ""
    expect stp/config.bridgeName ""
    expect bridging/topology/config.vidToTopoMap[10] A
    expect bridging/topology/config.vidToTopoMap[10] bridging/topology/config.topoConfig[A]
    expect bridging/topology/config.vidToTopoMap[10].nonce 1
    expect bridging/topology/config.vidToTopoMap[11] None
    expect bridging/config.vlanConfig[11].intf[eth1] absent)");
  // Carriage returns and a leading tab count as blanks, so the commands are still recognised.
  play("start\r\n\tstop\r\n");
}

TEST_F(ScenarioPlayerTest, ShowSortsNumbersAndNeitherRepeatsKeysNorFollowsReferences) {
  play(R"(
    for P in 9..10: add interface/config/all.intfConfig[eth$P]
    add stp/portMode/x type=Stp::PortModeConfig
    set stp/portMode/x.portMode[eth1/1.5,a:b] 1
    show interface/config
    show stp/portMode
    show bridging/config.vlanConfig
    show bridging/topology/config.vidToTopoMap
    show stp/config.bridgeName
    show stp/config.portConfig)");
  // Numbers within keys are compared as numbers, which puts eth9 before eth10. A reference appears
  // as the name A without the target's attributes, and the empty portConfig collection adds no
  // line.
  EXPECT_THAT(takeOutput(), ElementsAre("interface/config/all.intfConfig[eth9] eth9",
                                        "interface/config/all.intfConfig[eth10] eth10",
                                        "stp/portMode/x.portMode[eth1/1.5,a:b] 1",
                                        "bridging/config.vlanConfig[10].adminState active",
                                        "bridging/config.vlanConfig[10].forceNoStp false",
                                        "bridging/config.vlanConfig[10].primaryVlan 0",
                                        "bridging/topology/config.vidToTopoMap[10] A",
                                        "bridging/topology/config.vidToTopoMap[11] None",
                                        "stp/config.bridgeName \"\""));
}

TEST_F(ScenarioPlayerTest, DirectoriesTakeEntriesAndAStandardEntityNeedsNoType) {
  // x1 and x3 remain after the deletion, hence the count of 2. Adding stp/config back works
  // without a type, which an entry of stp/portMode has to name.
  play(R"(
    for N in 1..3: add stp/portMode/x$N type=Stp::PortModeConfig
    del stp/portMode/x2
    expect stp/portMode/x2 absent
    expect stp/portMode count 2
    del stp/config
    add stp/config
    expect stp/config.version mstp)");
}

TEST_F(ScenarioPlayerTest, LoopsNestAndTheLongestVariableNameCounts) {
  // The inner range sees the outer variable, so N=1 runs NN over 1 and 2, and N=2 over 2 alone. In
  // "$N$NN0" the second variable is read as NN: 1 and 2 give 120, while reading N there would
  // leave the letter N in the key.
  play(R"(
    for N in 1..2: for NN in $N..2: set stp/config.disabledVlan[$N$NN0] true
    show stp/config.disabledVlan)");
  EXPECT_THAT(takeOutput(),
              ElementsAre(HasSubstr("[110]"), HasSubstr("[120]"), HasSubstr("[220]")));

  std::string deep;
  // A loop takes 15 bytes, so the line has 4000 * 15 + 5 = 60005. That is below the limit of
  // 65536, so the nesting is refused and not the length.
  for (int i = 0; i < 4'000; ++i) deep += "for N in 1..1: ";
  EXPECT_THAT(playExpecting(Outcome::refused, deep + "start"), ElementsAre(HasSubstr("nest")));
}

}  // namespace
