/*
 * Checks where log messages, exception reports and traces go, and which of them are held back.
 * Sinks registered by the fixtures collect the texts, and simulated time moves the limit on
 * repeated messages along. The trace facility and the coverage stream are shared by the whole
 * process, so the trace fixture puts them back after each test.
 */
#include <gmock/gmock.h>

#include "platform/kel/ActivityManager.h"
#include "platform/kel/Log.h"
#include "platform/kel/String.h"
#include "platform/kel/Trace.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr char const* traceUnit = "Unit";

// Its name is the "Test" that begins the expected traces and by which the fixture looks the
// facility up.
Kel::TraceHandle const& _defaultTraceHandle() {
  static Kel::TraceHandle const handle("Test", false);
  return handle;
}

Kel::LogHandle::Definition const moved{"MOVED", Kel::LogSeverity::warning, "%s moved to %s.", "",
                                       Kel::NoActionRequired};

struct LogTest : testing::Test {
  // How many of that many messages pass.
  std::size_t passing(int count, std::string_view first, std::string_view second = "x") {
    // Cleared first, so the result counts the messages of this call and not those of earlier ones.
    lines.clear();
    while (count-- > 0) Kel::log(handle, first, second);
    return lines.size();
  }

  Kel::LogHandle handle{moved};
  std::vector<std::string> lines;
  // Declared after lines, which it writes to, so it is destroyed before them.
  Kel::LogSink const sink{[this](Kel::LogRecord const& log) { lines.emplace_back(log.text); }};
};

TEST_F(LogTest, AnArgumentIsNeverReadAsFormat) {
  Kel::log(handle, "%s%n", 10);
  EXPECT_THAT(lines, ElementsAre("%s%n moved to 10."));
}

TEST_F(LogTest, TenMessagesPassPerKeyAndSecond) {
  // The arguments "a", "bc" and "ab", "c" are the same when joined, yet each pair has its own ten:
  // the key keeps the arguments apart.
  EXPECT_EQ(passing(15, "a", "bc"), 10);
  EXPECT_EQ(passing(15, "ab", "c"), 10);
  EXPECT_EQ(passing(4, "early"), 4);
  Kel::activityManager()->runFor(0.75);
  // Four of the ten were used 0.75 s ago, within the same second, so six are left.
  EXPECT_EQ(passing(15, "early"), 6);
  EXPECT_EQ(passing(15, "late"), 10);
  Kel::activityManager()->runFor(0.5);
  // At 1.25 s the second that began for "early" at 0 is over. That of "late" began at 0.75 and
  // still has its ten used up; at 1.875 it is over too.
  EXPECT_EQ(passing(15, "early"), 10);
  EXPECT_EQ(passing(15, "late"), 0);
  Kel::activityManager()->runFor(0.625);
  EXPECT_EQ(passing(15, "late"), 10);
}

TEST(SinkTest, TheNewestSinkTakesARecordAndWithoutOneItGoesToStandardError) {
  std::string taken;
  std::array<std::optional<Kel::ExceptionSink>, 3> sinks;
  for (int i = 0; i < 3; ++i) sinks[i].emplace([&, i](auto const&) { taken += Kel::concat(i); });
  testing::internal::CaptureStderr();
  // When sink 1 leaves, sink 2 is the newest and takes the report; when 2 leaves, 0 takes it.
  // After 0 has gone the report goes to standard error, hence "20".
  for (int const leaving : {1, 2, 0}) {
    sinks[leaving].reset();
    Kel::reportException(Kel::Exception("lost"));
  }
  Kel::LogHandle handle(moved);
  Kel::log(handle, "a", "b");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "exception lost\nlog MOVED a moved to b.\n");
  EXPECT_EQ(taken, "20");
}

struct TraceTest : testing::Test {
  ~TraceTest() override {
    facility = Kel::TraceFacility("Test");
    Kel::coverageStreamIs(nullptr);
  }

  void handleTopo(Kel::String8 name) {
    TRACE_ENTRY(" ", name);
    // The increment shows whether the pieces of a disabled trace are evaluated.
    TRACE(2, "run ", ++evaluations);
  }

  Kel::TraceFacility& facility = Kel::TraceFacility::named("Test");
  int evaluations = 0;
  std::vector<std::string> traces;
  Kel::TraceSink const sink{[this](Kel::TraceRecord const& trace) {
    traces.push_back(
        Kel::concat(trace.facility, ' ', trace.file, ' ', trace.level, ' ', trace.text));
  }};
};

TEST_F(TraceTest, OnlyAnEnabledLevelEvaluatesAndWritesItsPieces) {
  handleTopo("Vl1");
  facility.levelEnabledIs(2, true);
  handleTopo("Vl2");
  facility.onIs(false);
  handleTopo("Vl3");
  facility.onIs(true);
  // Level 8 is that of the entry trace, so for Vl4 the entry is written and the run is not.
  facility.levelEnabledIs(2, false);
  facility.levelEnabledIs(8, true);
  handleTopo("Vl4");
  EXPECT_THAT(traces, ElementsAre("Test Unit 2 run 1",
                                  testing::MatchesRegex("Test Unit 8 void .*TraceTest::handleTopo"
                                                        "\\(Kel::String8\\) Vl4")));
  EXPECT_EQ(evaluations, 1);
}

TEST_F(TraceTest, TheCoverageStreamSeesDisabledPointsAndTheSinkDoesNot) {
  std::ostringstream coverage;
  Kel::coverageStreamIs(&coverage);
  handleTopo("Vl1");
  // Coverage evaluates the pieces although no level is enabled, hence "run 1".
  EXPECT_THAT(coverage.str(), testing::MatchesRegex("Unit:[0-9]+ .* Vl1\nUnit:[0-9]+ run 1\n"));
  EXPECT_THAT(traces, IsEmpty());
}

}  // namespace
