#include "tests/support/SwitchTest.h"

#include <algorithm>

#include "platform/kel/ActivityManager.h"

SwitchTest::SwitchTest()
    : exceptionSink_(
          [this](std::exception const& error) { exceptions_.emplace_back(error.what()); }),
      traceSink_([this](Kel::TraceRecord const& trace) { traces_.emplace_back(trace.text); }) {
  // Lets the log's rate limits forget the test before.
  Kel::activityManager()->simulatedTimeInc(60);
}

SwitchTest::~SwitchTest() {
  if (host.agent()) host.stop();
  traceLevelsIs({});
  EXPECT_THAT(exceptions_, testing::IsEmpty()) << "Handlers raised exceptions";
}

void SwitchTest::play(std::string_view scenario) {
  std::istringstream text{std::string(scenario)};
  std::ostringstream errors;
  if (Host::ScenarioPlayer(host, output_, errors).play(text, "scenario") !=
      Host::ScenarioPlayer::Outcome::held) {
    ADD_FAILURE() << errors.str() << "in the scenario:\n" << scenario;
  }
}

Stp::VellocAgent::Agent& SwitchTest::agent() const {
  if (!host.agent()) throw std::logic_error("the agent is not running");
  return dynamic_cast<Stp::VellocAgent::Agent&>(*host.agent());
}

SwitchTest::Lines SwitchTest::takeOutput() {
  Lines lines = linesOf(output_.str());
  output_.str("");
  return lines;
}

void SwitchTest::traceLevelsIs(std::initializer_list<int> levels) {
  Kel::TraceFacility& facility = Kel::TraceFacility::named(Host::Switch::agentName);
  for (int level = 0; level < Kel::TraceFacility::levels; ++level) {
    facility.levelEnabledIs(level, std::count(levels.begin(), levels.end(), level) > 0);
  }
}

SwitchTest::Lines SwitchTest::linesOf(std::string const& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
