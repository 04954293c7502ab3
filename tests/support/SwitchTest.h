#pragma once

#include <gmock/gmock.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "agent/Agent.h"
#include "host/ScenarioPlayer.h"
#include "host/Switch.h"

// A switch of the test's own, with the agent stopped and the peers off:
//
//   TEST_F(ModeTest, IsLogged) {
//     play(R"(
//       set stp/input/config/cli.forceProtocolVersion rstp
//       start)");
//     EXPECT_THAT(takeOutput(), ElementsAre(HasSubstr("mode is now rstp")));
//   }
//
// An exception that a handler raised fails the test, unless the test takes it.
class SwitchTest : public testing::Test {
 protected:
  using Lines = std::vector<std::string>;

  SwitchTest();
  ~SwitchTest() override;

  // Plays scenario text. A failed expectation or a refused line fails the test.
  void play(std::string_view scenario);

  // Raises an exception, and so ends the test, unless there is such an entity.
  template <class T>
  Kel::Ptr<T> entity(std::string_view path) const {
    if (auto found = host.entity<T>(path)) return found;
    throw std::runtime_error(Kel::concat("no ", T::kelType().fullName(), " at ", path));
  }

  // Both need the agent to be running.
  Stp::VellocAgent::Agent& agent() const;
  Stp::VellocAgent::AgentCreator& creator() const { return *agent().root()->agent(); }

  // Each gives what has come since it was last called. The output is the log, stage and frame lines
  // and what `show` printed.
  Lines takeOutput();
  Lines takeExceptions() { return std::exchange(exceptions_, {}); }
  Lines takeTraces() { return std::exchange(traces_, {}); }

  // Captures the agent's traces of these levels, and of no other.
  void traceLevelsIs(std::initializer_list<int> levels);

  static Lines linesOf(std::string const& text);

 private:
  std::ostringstream output_;
  Lines exceptions_;
  Lines traces_;

 protected:
  Host::Switch host{output_};

 private:
  Kel::ExceptionSink exceptionSink_;
  Kel::TraceSink traceSink_;
};
