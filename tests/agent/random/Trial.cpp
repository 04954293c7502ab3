/*
 * Plays changes on a switch one line at a time and holds its state to the expectations that Rules
 * works out, which are themselves lines played on the same host. Accepted lines gather in
 * scenario_, so that a violation carries the text that led to it. A violation comes from a failed
 * expectation, from a reported exception or from a write seen in the middle of a line, and the
 * first one recorded stops further changes. Shrinking reruns shorter lists of changes, each on a
 * new switch.
 */
#include "tests/agent/random/Trial.h"

#include <algorithm>

#include "host/ScenarioPlayer.h"

namespace RandomTest {
namespace {

using Outcome = Host::ScenarioPlayer::Outcome;

Outcome playOn(Host::Switch& host, std::string const& lines, std::ostream& out) {
  std::istringstream in(lines);
  return Host::ScenarioPlayer(host, out, out).play(in, "line");
}

}  // namespace

std::optional<Violation> Trial::run(std::span<Change const> changes, Coverage& coverage) {
  Trial trial(coverage);
  for (Change const& change : changes) {
    if (!trial.violation_) trial.play(change);
  }
  return trial.violation_;
}

Violation Trial::shrink(std::vector<Change> changes, Violation violation) {
  Coverage ignored;
  // Cuts windows of this length, from the end towards the front. With 100 changes, 64 tries to cut
  // 36 to 99 and stops, as 36 are too few for another window; if that cut held, 16 tries 20 to 35,
  // then 4 to 19. Single cuts are repeated because one that succeeds can make an earlier refused
  // one possible.
  for (std::size_t const length : {64, 16, 4, 1, 1, 1}) {
    for (std::size_t end = changes.size(); end >= length; end -= length) {
      std::vector<Change> fewer = changes;
      fewer.erase(fewer.begin() + static_cast<S64>(end - length),
                  fewer.begin() + static_cast<S64>(end));
      std::optional<Violation> found = run(fewer, ignored);
      // A shorter list that breaks another rule is refused, or the result would drift away from
      // the violation being shrunk.
      if (!found || found->rule != violation.rule) continue;
      changes = std::move(fewer);
      violation = std::move(*found);
    }
  }
  return violation;
}

// The watch calls back into rules_ and scenario_, so writes_ must stay the last member, made after
// them and destroyed before them.
Trial::Trial(Coverage& coverage)
    : coverage_(coverage),
      exceptionSink_([this](std::exception const& error) {
        if (!rules_.mayReport(error.what())) fail("no handler fails", error.what());
      }),
      writes_(Kel::make<WriteWatch>(
          host_.entity<Bridging::Topology::Config>("bridging/topology/config"),
          [this](auto const& topology, auto const& port) { checkWrite(topology, port); })) {}

void Trial::play(Change const& change) {
  // A change whose last line is refused is neither counted nor checked at rest, though its earlier
  // accepted lines stay in the scenario.
  if (!playLines(change.lines)) return;
  ++coverage_.played[change.kind];
  if (change.kind->then == ChangeKind::Then::nothing) {
    ++coverage_.changes;
    return;
  }
  if (!rules_.apply()) return check(rules_.whileWaiting());
  check(rules_.atRest());
  if (change.kind->then == ChangeKind::Then::checkAndRestart) checkRestart();
}

// Whether the last line was accepted.
bool Trial::playLines(std::string const& lines) {
  bool isAccepted = false;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    std::size_t const lengthBefore = scenario_.size();
    // Added before the line is played, because an exception or a write inside it may call fail(),
    // which copies scenario_ and must find the line there. A refused line is taken out again
    // afterwards.
    scenario_ += line + '\n';
    rules_.beforeLine(line);
    isAccepted = playOn(host_, line, nowhere_) == Outcome::held;
    if (!isAccepted) scenario_.resize(lengthBefore);
    check(rules_.observe(line));
  }
  return isAccepted;
}

void Trial::check(Expectations const& expectations) {
  std::ostringstream errors;
  for (auto const& [rule, line] : expectations) {
    ++coverage_.checked[{rules_.mode(), rule}];
    // An empty line counts as checked but has nothing to play. The first expectation that fails
    // joins the scenario, so that a replay fails there too, and the rest are skipped.
    if (line.empty() || playOn(host_, line, errors) == Outcome::held) continue;
    scenario_ += line + '\n';
    return fail(rule, errors.str().substr(0, errors.str().find('\n')));
  }
}

void Trial::checkRestart() {
  // Asked before the stop, as the answer depends on the state that the restart starts from.
  std::vector<std::string> const mayChange = rules_.mayChangeOnRestart();
  auto values = topologyConfig();
  auto portSettings = enginePortSettings();
  playLines("stop\nstart\nadvance 1");
  if (!rules_.apply()) return;
  check(rules_.afterHitlessStart());
  // emplace leaves known paths with their old values and adds those that appeared since as
  // "absent". So a changed value, a lost path and a new path each fail their expectation.
  for (auto const& [path, value] : topologyConfig()) values.emplace(path, "absent");
  for (auto const& [path, value] : enginePortSettings()) portSettings.emplace(path, "absent");

  // A start that may re-create every topology, or bind another external input, may give the engine
  // other ports too.
  bool const mayChangeAll = mayChange == std::vector<std::string>{"bridging/topology/config"} ||
                            rules_.mayBindAnotherInput();
  auto const isCovered = [&](std::string const& path) {
    return std::any_of(mayChange.begin(), mayChange.end(),
                       [&](std::string const& prefix) { return path.starts_with(prefix); });
  };
  Expectations settings;
  for (auto const& [path, value] : mayChangeAll ? decltype(portSettings)() : portSettings) {
    if (isCovered(path)) continue;
    settings.push_back(
        {"a restart gives the engine the same ports", Kel::concat("expect ", path, ' ', value)});
  }
  check(settings);

  Expectations expectations;
  for (auto const& value : values) {
    if (isCovered(value.first)) continue;
    expectations.push_back(
        {"a restart changes nothing", Kel::concat("expect ", value.first, ' ', value.second)});
  }
  check(expectations);
  check(rules_.atRest());
}

void Trial::checkWrite(Bridging::Topology::TopoConfig const& topology,
                       Bridging::Topology::TopoPortConfig const& port) {
  Rules::WriteVerdict const verdict = rules_.checkWrite(topology, port);
  if (verdict.isChecked) ++coverage_.checked[{rules_.mode(), Rules::writeRule}];
  if (!verdict.broken.empty()) fail(Rules::writeRule, verdict.broken);
}

void Trial::fail(std::string_view rule, std::string_view detail) {
  // Later failures are often consequences of the first, so they do not replace it.
  if (!violation_) violation_ = {std::string(rule), Kel::concat(scenario_, "# ", detail, '\n')};
}

std::map<std::string, std::string> Trial::topologyConfig() {
  return shown("bridging/topology/config");
}

// Not the interface's own address and path cost, which are copied when a port is written and not
// followed after, nor the ports of an interface that has lost its switch configuration, which
// nothing writes again until a start.
std::map<std::string, std::string> Trial::enginePortSettings() {
  auto const switchInterfaces = shown("bridging/config");
  auto const isWrittenAgain = [&](std::string const& path, std::size_t nameAt) {
    std::string const key = Kel::concat("bridging/config.switchIntfConfig[",
                                        path.substr(nameAt, path.find(']', nameAt) - nameAt), ']');
    // Finds the first path at or after the key, which has the key as its prefix if the interface
    // has any switch configuration. The closing bracket keeps Ethernet1 from matching Ethernet10.
    auto const found = switchInterfaces.lower_bound(key);
    return found != switchInterfaces.end() && found->first.starts_with(key) &&
           !path.ends_with(".addr") && !path.ends_with(".linkPathCost");
  };
  constexpr std::string_view port = "stp/config.portConfig[";
  constexpr std::string_view treePort = ".mstiPortConfig[";
  std::map<std::string, std::string> settings;
  for (auto const& [path, value] : shown("stp/config")) {
    std::size_t const treePortAt = path.find(treePort);
    std::size_t const nameAt = path.starts_with(port)            ? port.size()
                               : treePortAt != std::string::npos ? treePortAt + treePort.size()
                                                                 : std::string::npos;
    if (nameAt != std::string::npos && isWrittenAgain(path, nameAt)) settings[path] = value;
  }
  return settings;
}

std::map<std::string, std::string> Trial::shown(std::string_view path) {
  std::stringstream text;
  playOn(host_, Kel::concat("show ", path), text);
  std::map<std::string, std::string> values;
  for (std::string line; std::getline(text, line);) {
    std::size_t const blank = line.find(' ');
    // Splits at the first blank, so "a.b 1 2" gives the path "a.b" and the value "1 2". Lines
    // without a blank are skipped.
    if (blank != std::string::npos) values[line.substr(0, blank)] = line.substr(blank + 1);
  }
  return values;
}

}  // namespace RandomTest
