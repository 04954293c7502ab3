#include <gmock/gmock.h>

#include "platform/bridging/Config.h"
#include "platform/stp/Names.h"

namespace {

using Bridging::VlanId;
using Bridging::VlanIdOrNone;
using Quarn::EthAddr;
using Quarn::IntfId;

TEST(StringTest, EqualTextsAreEqualStringsThroughTheGrowthOfTheTable) {
  std::vector<Kel::String> strings;
  for (int i = 0; i < 3000; ++i) strings.emplace_back(Kel::concat("name", i));
  for (int i = 0; i < 3000; i += 2) strings[i] = {};
  for (int i = 1; i < 3000; i += 2) {
    std::string const text = Kel::concat("name", i);
    ASSERT_EQ(strings[i].view(), text);
    ASSERT_EQ(strings[i], Kel::String(text));
  }
}

TEST(StringTest, TextsWithOneHashStayApart) {
  Kel::String const one = "eth51537";
  Kel::String const other = "eth89283";
  ASSERT_EQ(one.hash(), other.hash());
  EXPECT_NE(one, other);
}

TEST(StringTest, HoldsAnyBytesAndSortsByThem) {
  using namespace std::string_view_literals;
  EXPECT_EQ(Kel::String("a\0b"sv).view(), "a\0b"sv);
  EXPECT_NE(Kel::String("a\0b"sv), Kel::String("a"));
  EXPECT_EQ(Kel::String(""), Kel::String());
  std::vector<Kel::String> const ascending{"", "a", "a\0"sv, "ab", "b", "\xff"};
  EXPECT_EQ(std::adjacent_find(ascending.begin(), ascending.end(), std::greater_equal()),
            ascending.end());
}

// The text that the value of this text has, or the range error.
template <class T>
std::string reread(std::string_view text) {
  try {
    return Kel::valueToStrep(Kel::valueFromStrep<T>(text));
  } catch (Kel::RangeException const& error) {
    return error.what();
  }
}

template <class T>
void expectRead(std::initializer_list<char const*> texts) {
  for (char const* text : texts) EXPECT_EQ(reread<T>(text), text);
}

template <class T>
void expectRefused(std::initializer_list<char const*> texts, std::string_view expected) {
  for (char const* text : texts) {
    EXPECT_EQ(reread<T>(text), Kel::concat("expected ", expected, ", not \"", text, '"'));
  }
}

TEST(TextTest, NumbersAreReadWholeAndWithinTheirType) {
  expectRead<bool>({"true", "false"});
  expectRefused<bool>({"", "1", "True"}, "true or false");
  expectRead<U8>({"0", "65", "255"});
  expectRefused<U8>({"", "256", "-1", "1x", " 1", "1.0"}, "a number from 0 to 255");
  expectRead<U64>({"18446744073709551615"});
  expectRefused<U64>({"18446744073709551616"}, "a number from 0 to 18446744073709551615");
  expectRead<S32>({"-2147483648", "2147483647"});
  expectRefused<S32>({"2147483648"}, "a number from -2147483648 to 2147483647");
  expectRead<double>({"0.1", "-3", "1700000000.000001"});
  expectRefused<double>({"", "nan", "inf", "1e999", "1s"}, "a number");
}

TEST(TextTest, AnEnumerationHasNamesAndCarriesAnyNumber) {
  expectRead<Stp::Version>({"none", "stp", "rstp", "mstp", "backup", "rapidPvstp", "7", "-2"});
  EXPECT_EQ(reread<Stp::Version>("101"), "rapidPvstp");
  // An unsigned one's numbers beyond the signed 32-bit range come back as they were.
  expectRead<Bridging::SwitchportMode>({"access", "routed", "2", "2147483648", "4294967295"});
  expectRefused<Bridging::SwitchportMode>({"Trunk", "", "-1", "4294967296"},
                                          "access, trunk, routed or a number");
}

TEST(TextTest, ARangedNumberIsRefusedWithItsOwnText) {
  expectRead<VlanId>({"1", "4094"});
  for (char const* text : {"0", "4095", "-1", "65537"}) {
    EXPECT_EQ(reread<VlanId>(text), "VlanId::value < 1 or > 4094 not allowed");
  }
  expectRead<VlanIdOrNone>({"0", "4094"});
  EXPECT_EQ(reread<VlanIdOrNone>("4095"), "VlanIdOrNone::value > 4094 not allowed");
  EXPECT_THROW(VlanIdOrNone().vlanId(), Kel::RangeException);
  expectRead<Stp::PortNumber>({"0", "4095"});
  EXPECT_EQ(reread<Stp::PortNumber>("4096"),
            "PortNumber::value < PortNumber::min or > PortNumber::max not allowed");
}

TEST(TextTest, AddressesAndRecords) {
  EXPECT_EQ(EthAddr::fromText("02:00:0A:80:ff:01"), EthAddr({2, 0, 10, 128, 255, 1}));
  expectRead<EthAddr>({"00:00:00:00:00:00", "02:00:0a:80:ff:01"});
  expectRefused<EthAddr>({"", "02:00:00:00:00", "02:00:00:00:00:011", "02-00-00-00-00-01",
                          "02:00:00:00:00:0g", "02:00:00:00:00:-1"},
                         "a MAC address like 02:00:00:00:00:01");

  expectRead<Bridging::SwitchportModeAndNativeVlan>({"trunk,1", "9,0"});
  expectRefused<Bridging::SwitchportModeAndNativeVlan>({"", "trunk", "trunk,1,"}, "MODE,VLAN");

  expectRead<Stp::MstConfigSpec>({"region,1,000a0005", ",0,"});
  EXPECT_EQ(Stp::MstConfigSpec::fromText("r,1,000a").vlanList.view(), std::string_view("\0\n", 2));
  EXPECT_EQ(reread<Stp::MstConfigSpec>("r,1,00a"), "expected hexadecimal bytes, not \"00a\"");
}

// Every byte tells addresses apart, and the first byte weighs most, as in the text.
TEST(EthAddrTest, EachByteTellsAddressesApartAndTheFirstWeighsMost) {
  EthAddr const zero;
  EXPECT_TRUE(zero.isZero());
  EXPECT_EQ(zero, EthAddr({0, 0, 0, 0, 0, 0}));
  for (std::size_t byte = 0; byte < 6; ++byte) {
    SCOPED_TRACE(byte);
    EthAddr::Bytes low{};
    low[byte] = 1;
    EthAddr::Bytes high = low;
    high[byte] = 0xff;
    // Ones in every later byte, which must not outweigh this one.
    EthAddr::Bytes below{};
    for (std::size_t later = byte + 1; later < 6; ++later) below[later] = 0xff;
    EXPECT_FALSE(EthAddr(low).isZero());
    EXPECT_NE(EthAddr(low), zero);
    EXPECT_NE(EthAddr(low), EthAddr(high));
    EXPECT_EQ(EthAddr(high), EthAddr(high));
    EXPECT_LT(zero, EthAddr(low));
    EXPECT_LT(EthAddr(low), EthAddr(high));
    EXPECT_LT(EthAddr(below), EthAddr(low));
    EXPECT_GT(EthAddr(high), EthAddr(below));
  }
}

TEST(IntfIdTest, OnlyTheTwoCpuPortsAreCpuPorts) {
  for (char const* name : {"Cpu", "PeerCpu"}) {
    EXPECT_TRUE(Quarn::CpuIntfId::isCpuIntfId(IntfId(name))) << name;
  }
  for (char const* name : {"", "cpu", "Cpu1", "eth1"}) {
    EXPECT_FALSE(Quarn::CpuIntfId::isCpuIntfId(IntfId(name))) << name;
  }
}

TEST(TopologyNameTest, MstInstancesShareTheCommonInstance) {
  for (Stp::InstanceId const id : {1, 10, 4094}) {
    Kel::String8 const name = Stp::instanceIdToMstiName(id);
    EXPECT_EQ(name.view(), Kel::concat("Msti", id));
    EXPECT_EQ(Stp::mstiNameToInstanceId(name), id);
    EXPECT_TRUE(Stp::isMstiInstanceName(name, false));
    EXPECT_EQ(Stp::instanceNameToStpiName(name), "Common");
  }
  EXPECT_EQ(Stp::mstiNameToInstanceId("Cist"), 0);
  EXPECT_FALSE(Stp::isMstiInstanceName("Cist", false));
  EXPECT_TRUE(Stp::isAnyMstiInstanceName("Cist"));
  EXPECT_EQ(Stp::instanceNameToStpiName("Cist"), "Common");
}

TEST(TopologyNameTest, AnyOtherNameIsAnInstanceOfItsOwn) {
  EXPECT_EQ(Stp::pvstInstanceName(Kel::make<Bridging::VlanConfig>(VlanId(4094))), "Vl4094");
  for (Kel::String8 const name : {"Vl10", "NoStp", "", "Msti", "Msti0", "Msti01", "Msti4095",
                                  "Msti65537", "Msti-1", "Msti+1", "Msti1x", "msti1", "Cist1"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Stp::mstiNameToInstanceId(name), 0);
    EXPECT_FALSE(Stp::isStpInstanceName(name));
    EXPECT_EQ(Stp::instanceNameToStpiName(name), name);
  }
}

}  // namespace
