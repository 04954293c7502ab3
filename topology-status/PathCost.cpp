/*
 * Turns a link speed into a path cost through a single table, searched by enumerator, by number or
 * by the printed form of the speed. A search that matches no row gives the default cost.
 */
#include "topology-status/PathCost.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "platform/kel/GenericIf.h"

namespace Stp::VellocAgent {
namespace {

using Interface::EthSpeed;

struct LinkSpeed {
  EthSpeed speed;
  U64 megabitsPerSecond;
  PathCost cost;
};

// Fastest first.
constexpr std::array<LinkSpeed, 8> linkSpeeds{{
    {EthSpeed::speed100Gbps, 100'000, 200},
    {EthSpeed::speed50Gbps, 50'000, 400},
    {EthSpeed::speed40Gbps, 40'000, 500},
    {EthSpeed::speed25Gbps, 25'000, 800},
    {EthSpeed::speed10Gbps, 10'000, 2'000},
    {EthSpeed::speed1Gbps, 1'000, 20'000},
    {EthSpeed::speed100Mbps, 100, 200'000},
    {EthSpeed::speed10Mbps, 10, 2'000'000},
}};

template <class Test>
PathCost costOfFirst(Test const& test) {
  // The first match wins, so the numeric search relies on the table's descending order.
  auto const* const link = std::find_if(linkSpeeds.begin(), linkSpeeds.end(), test);
  return link == linkSpeeds.end() ? defaultPathCost : link->cost;
}

// Empty if the status has no such attribute.
std::string textOf(Interface::EthIntfStatus const& status, std::string_view attributeName) {
  Kel::KelAttr const* const attribute = status.fwkType().attr(attributeName);
  return attribute ? Kel::singletonValueStrepGif(status, *attribute) : std::string();
}

}  // namespace

PathCost speedToCost(EthSpeed speed) {
  return costOfFirst([&](LinkSpeed const& link) { return link.speed == speed; });
}

PathCost speedToCost(U64 megabitsPerSecond) {
  // For example, 20,000 passes over the rows down to 25,000 and stops at 10,000, which costs
  // 2,000. A speed below 10 matches nothing and gets the default.
  return costOfFirst(
      [&](LinkSpeed const& link) { return link.megabitsPerSecond <= megabitsPerSecond; });
}

PathCost costByIntrospection(Interface::EthIntfStatus const& status) {
  if (std::string const text = textOf(status, "lagSpeed"); !text.empty()) {
    U64 lagSpeed = 0;
    // Text that does not start with a number leaves zero here, and the attribute "speed" decides
    // instead.
    std::istringstream(text) >> lagSpeed;
    if (lagSpeed != 0) return lagCost(lagSpeed);
  }
  std::string const speed = textOf(status, "speed");
  if (speed.empty()) return defaultPathCost;
  // Only the attribute's text is at hand, so each row's enumerator is printed the same way and
  // compared as text.
  return costOfFirst([&](LinkSpeed const& link) { return Kel::valueToStrep(link.speed) == speed; });
}

}  // namespace Stp::VellocAgent
