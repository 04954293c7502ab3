#include "backup/PairChanges.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Stp::VellocAgent {
namespace {

// A decision that fails leaves the others of its change to be made, and the hold ends with it: so
// no group keeps the ports of a pair that has gone, and the next change decides at once.
TEST(PairChangesTest, AFailingDecisionLeavesTheOthersMadeAndEndsTheHold) {
  std::string made;
  auto const change = [&] {
    changePairsTogether([&] {
      EXPECT_TRUE(isDecisionHeld([&](PairChange const&) {
        made += "a";
        throw std::runtime_error("refused");
      }));
      EXPECT_TRUE(isDecisionHeld([&](PairChange const&) { made += "b"; }));
    });
  };
  EXPECT_THROW(change(), std::runtime_error);
  EXPECT_EQ(made, "ab");
  EXPECT_FALSE(isDecisionHeld([&](PairChange const&) { made += "c"; }));
  EXPECT_EQ(made, "ab");
}

}  // namespace
}  // namespace Stp::VellocAgent
