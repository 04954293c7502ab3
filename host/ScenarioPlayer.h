#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/Place.h"
#include "host/Switch.h"

namespace Host {

// Plays scenarios on a switch. It reaches the database only through the generic interface.
class ScenarioPlayer {
 public:
  // Also the host's exit status.
  enum class Outcome { held = 0, failed = 1, refused = 2 };

  // One line of help per command.
  static void describeCommands(std::ostream& out);

  // `out` takes what `show` prints, `errors` one line per failure.
  ScenarioPlayer(Switch& host, std::ostream& out, std::ostream& errors)
      : host_(host), out_(out), errors_(errors) {}

  // Plays on after a failed expectation. A wrong line changes nothing and ends the scenario; each
  // round of a loop counts as a line of its own.
  Outcome play(std::istream& scenario, std::string_view fileName);

 private:
  using Words = std::span<std::string const>;
  struct Command;

  struct Variable {
    std::string name;
    S64 value;
  };

  static std::span<Command const> commands();

  void playLine(Words words);
  void repeat(Words words);
  std::string substituted(std::string_view word) const;

  void add(Words words);
  void set(Words words);
  void del(Words words);
  void expect(Words words);
  void show(Words words);
  void start(Words) { host_.start(); }
  void stop(Words) { host_.stop(); }
  void advance(Words words);
  void peer(Words words);

  Place at(std::string_view path) const { return Place::at(*host_.database(), path); }
  bool isPath(std::string_view text) const;
  Kel::GenericValue target(std::string const& path) const;
  void expectAbsent(std::string const& path);
  void expectCount(Place const& place, std::size_t expected);
  void expectValue(Place const& place, std::string const& text);
  void report(Outcome outcome, std::string_view what);

  Switch& host_;
  std::ostream& out_;
  std::ostream& errors_;
  std::string_view fileName_;
  std::size_t lineNumber_ = 0;
  std::vector<Variable> variables_;
  Outcome outcome_ = Outcome::held;
};

}  // namespace Host
