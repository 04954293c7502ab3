/*
 * Plays a scenario: reads it line by line, splits each line into words, finds the command in a
 * table and runs its method on the host or on the `Place` that a path leads to. Trouble takes two
 * ways. An expectation that does not hold is reported and the play goes on, while an exception
 * that reaches `play` is reported as a refusal and ends it. `variables_` is the stack of running
 * loops, which both the replacing of "$N" and the reports read.
 */
#include "host/ScenarioPlayer.h"

#include <algorithm>
#include <cctype>
#include <iomanip>
#include <istream>
#include <ostream>

#include "host/Refuse.h"

namespace Host {
namespace {

// Named apart from the table because the methods check more than the number of words, and show the
// same form when they refuse.
constexpr std::string_view loopForm = "for N in FIRST..LAST: LINE";
constexpr std::string_view expectForm = "expect PATH VALUE|absent|count N";
constexpr std::string_view peerForm = "peer forwarding|engine on|off";
// Bounds how deep `playLine` and `repeat` call each other.
constexpr std::size_t deepestLoop = 16;
// Room for the longest value there is, a full region's VLAN map, twice over.
constexpr std::size_t longestLine = 65536;

// The next line, without its end; false at the end of the input. A byte that is not text, or a
// line past `longestLine`, is refused as soon as it is read, so that no input can make the host
// read on for good.
bool lineRead(std::istream& scenario, std::string& line) {
  // The caller hands in the same string for each line, so what it held must go.
  line.clear();
  for (int next = scenario.get(); next != std::istream::traits_type::eof(); next = scenario.get()) {
    if (next == '\n') return true;
    U8 const code = static_cast<U8>(next);
    // Tabs and carriage returns pass, being spaces too, and `wordsOf` then drops them outside
    // quotes. So lines that end in "\r\n" play as well.
    if (std::iscntrl(code) && !std::isspace(code)) refuse("expected text, not the byte ", code);
    // Tested before the byte is added, so a line of exactly 65536 bytes is still taken.
    if (line.size() == longestLine) refuse("a line is longer than ", longestLine, " bytes");
    line += static_cast<char>(code);
  }
  // A last line without a newline still counts. With nothing read, this is the end.
  return !line.empty();
}

// The line's words, up to its comment. Double quotes keep spaces and "#" in a word, or nothing.
std::vector<std::string> wordsOf(std::string_view line) {
  // `set a/b.c "x #1" # note` gives three words: set, a/b.c and x #1. Quotes may also stand inside
  // a word: ab"c d" is the one word abc d.
  std::vector<std::string> words;
  bool inWord = false;
  bool inQuotes = false;
  for (char const character : line) {
    if (!inQuotes && character == '#') break;
    if (!inQuotes && std::isspace(static_cast<U8>(character))) {
      inWord = false;
      continue;
    }
    // A quote begins a word before any character is added, so "" gives an empty word.
    if (!std::exchange(inWord, true)) words.emplace_back();
    if (character == '"') {
      inQuotes = !inQuotes;
    } else {
      words.back() += character;
    }
  }
  if (inQuotes) refuse("a double quote is not closed");
  return words;
}

// The text as a scenario would write it.
std::string asWord(std::string const& text) {
  // An empty text is written as two quotes, or it would vanish from the line.
  bool const isPlain = !text.empty() && text.find_first_of(" \t#") == std::string::npos;
  return isPlain ? text : '"' + text + '"';
}

// The agent's own objects are no part of the database.
bool canBeEntry(Kel::KelType const& type, Kel::KelType const& entryType) {
  return type.construct && type.isA(entryType) &&
         type.parameters.front() == entryType.parameters.front() &&
         !type.fullName().starts_with(Switch::agentNamespace);
}

// The accepted names are gathered on the way, so that they are complete when no type has matched
// and the refusal lists them.
Kel::KelType const& entityTypeNamed(std::string_view name, Kel::KelAttr const& collection) {
  if (!collection.entityType) refuse(collection.name, " takes no type");
  std::vector<std::string_view> accepted;
  for (Kel::KelType const* const type : Kel::KelType::all()) {
    if (!canBeEntry(*type, collection.entityType())) continue;
    if (type->fullName() == name) return *type;
    accepted.push_back(type->fullName());
  }
  refuse("expected one of the types ", Kel::listOf(accepted), ", not \"", name, '"');
}

// Goes by the place's whole path, so an entry of the same name in another directory still needs
// its type given.
Kel::KelType const& standardTypeAt(Place const& place) {
  for (auto const& [path, typeName] : Switch::standardEntities()) {
    if (path == place.path()) return entityTypeNamed(typeName, place.attribute());
  }
  refuse(place.path(), " is in a directory, so it needs type=TYPE");
}

}  // namespace

// The name is the form up to its first space, or all of it, as for "start". The bounds count the
// words after the name.
struct ScenarioPlayer::Command {
  std::string_view name() const { return form.substr(0, form.find(' ')); }

  std::string_view form;
  std::string_view effect;
  std::size_t fewestWords;
  std::size_t mostWords;
  void (ScenarioPlayer::*run)(Words);
};

std::span<ScenarioPlayer::Command const> ScenarioPlayer::commands() {
  using Player = ScenarioPlayer;
  // The largest size there is, so the upper bound does not bite.
  constexpr std::size_t any = std::string::npos;
  // Static, since the span that is returned points into it.
  static constexpr Command table[] = {
      {"add PATH [name=value ...]", "create an entry; type=TYPE where that is not fixed", 1, any,
       &Player::add},
      {"set PATH VALUE", "write an attribute or a value of a collection", 2, 2, &Player::set},
      {"del PATH", "remove an entry", 1, 1, &Player::del},
      {expectForm, "check a value, an entry's absence or a size", 2, 3, &Player::expect},
      {"show PATH", "print every value at and below the path", 1, 1, &Player::show},
      {"start", "create the agent and complete its mounts", 0, 0, &Player::start},
      {"stop", "drop the agent; the database stays", 0, 0, &Player::stop},
      {"advance SECONDS", "let timers, boot stages and peers run", 1, 1, &Player::advance},
      {peerForm, "switch a stand-in peer", 2, 2, &Player::peer},
      {loopForm, "repeat the line with $N replaced", 4, any, &Player::repeat},
  };
  return table;
}

void ScenarioPlayer::describeCommands(std::ostream& out) {
  for (Command const& command : commands()) {
    // The longest form, that of expect, has 32 characters, so 34 leaves two spaces before the
    // effect.
    out << "  " << std::left << std::setw(34) << command.form << command.effect << '\n';
  }
}

ScenarioPlayer::Outcome ScenarioPlayer::play(std::istream& scenario, std::string_view fileName) {
  fileName_ = fileName;
  lineNumber_ = 0;
  outcome_ = Outcome::held;
  // A refusal inside a loop leaves the loop's variables behind, as the exception skips their
  // removal. They must not reach the next scenario.
  variables_.clear();
  bool isAtEnd = false;
  for (std::string line; outcome_ != Outcome::refused && !isAtEnd;) {
    // Counted before the reading, so that a line refused while it is read is reported under its
    // own number.
    ++lineNumber_;
    Kel::guarded(
        [&] {
          isAtEnd = !lineRead(scenario, line);
          if (!isAtEnd) playLine(wordsOf(line));
        },
        [&](std::exception const& error) { report(Outcome::refused, error.what()); });
  }
  return outcome_;
}

void ScenarioPlayer::playLine(Words words) {
  if (words.empty()) return;
  Words const rest = words.subspan(1);
  for (Command const& command : commands()) {
    if (command.name() != words.front()) continue;
    if (rest.size() < command.fewestWords || rest.size() > command.mostWords) {
      refuse("usage: ", command.form);
    }
    // A loop gets its words as written: its line must be replaced anew on each round, and its
    // variable has no value yet. For the other commands, "$" is replaced once, here.
    if (command.run == &ScenarioPlayer::repeat) return repeat(rest);
    std::vector<std::string> arguments;
    arguments.reserve(rest.size());
    for (std::string const& word : rest) arguments.push_back(substituted(word));
    return (this->*command.run)(arguments);
  }
  std::vector<std::string_view> names;
  for (Command const& command : commands()) names.push_back(command.name());
  refuse("unknown command \"", words.front(), "\"; there are: ", Kel::listOf(names));
}

// The words are the name, "in", the range with its colon, and the line to repeat. The table asks
// for four words at least, so these are there. The range may use the variables of outer loops.
void ScenarioPlayer::repeat(Words words) {
  std::string const range = substituted(words[2]);
  std::size_t const dots = range.find("..");
  // An empty range has no dots, so it is refused before `back` is called on it.
  if (words[0].empty() || words[1] != "in" || dots == std::string::npos || range.back() != ':') {
    refuse("usage: ", loopForm);
  }
  // Read as 32 bits but held in 64, so that counting past a last value of 2147483647 does not
  // overflow and the loop ends.
  S64 const first = Kel::valueFromStrep<S32>(range.substr(0, dots));
  // For "10..12:" the size is 7 and the dots are at 2, so this takes 7 - 2 - 3 = 2 characters from
  // place 4: "12", without the colon.
  S64 const last = Kel::valueFromStrep<S32>(range.substr(dots + 2, range.size() - dots - 3));
  if (first > last) refuse("the range ", first, "..", last, " is empty");
  if (variables_.size() == deepestLoop) refuse("loops nest no deeper than ", deepestLoop);

  variables_.push_back({words[0], first});
  // The variable is reached through `back` each time, since inner loops push onto the same vector
  // and may move it. They have popped their own by the time `playLine` returns.
  for (; variables_.back().value <= last; ++variables_.back().value) playLine(words.subspan(3));
  variables_.pop_back();
}

// Of the names that follow a "$", the longest counts, and then the innermost.
std::string ScenarioPlayer::substituted(std::string_view word) const {
  std::string text;
  std::string_view rest = word;
  if (rest.find('$') != std::string_view::npos) text.reserve(word.size() + 16);
  // With N at 3, "eth$N/1" becomes "eth3/1". With both N and NN running, "$NN" takes NN. A "$"
  // that no variable follows is refused.
  for (std::size_t sign = 0; (sign = rest.find('$')) != std::string_view::npos;) {
    text += rest.substr(0, sign);
    rest.remove_prefix(sign + 1);
    Variable const* best = nullptr;
    for (Variable const& variable : variables_) {
      if (!rest.starts_with(variable.name)) continue;
      // Outer loops come first in the list, so on equal length the later one, the inner, wins.
      if (!best || variable.name.size() >= best->name.size()) best = &variable;
    }
    if (!best) refuse("no loop gives the variable in \"", word, "\" a value");
    text += std::to_string(best->value);
    rest.remove_prefix(best->name.size());
  }
  return text.append(rest);
}

void ScenarioPlayer::add(Words words) {
  Place const place = at(words[0]);
  Kel::GenericArguments arguments;
  for (std::string const& word : words.subspan(1)) {
    // Split at the first equals sign, so the value may hold more of them.
    std::size_t const equals = word.find('=');
    if (equals == std::string::npos) refuse("expected name=value, not \"", word, '"');
    std::string const name = word.substr(0, equals);
    if (!arguments.emplace(name, word.substr(equals + 1)).second) refuse(name, " is given twice");
  }
  Kel::KelType const* type = nullptr;
  // Taken out of the arguments, so that it chooses the type and is not passed on as an attribute.
  if (auto const given = arguments.extract("type")) {
    type = &entityTypeNamed(given.mapped().text, place.attribute());
  } else if (place.isInDirectory()) {
    type = &standardTypeAt(place);
  }
  place.add(std::move(arguments), type);
  // Told after the entry has been made, and only for entries of a directory, as in `del`.
  if (place.isInDirectory()) host_.handleEntitiesChanged();
}

void ScenarioPlayer::set(Words words) {
  Place const place = at(words[0]);
  bool const isReference = place.attribute().kind == Kel::KelAttr::Kind::reference;
  // For a reference the word is a path, and what is written is the entity it leads to; otherwise
  // the word itself is the value.
  place.set(isReference ? target(words[1]) : words[1]);
}

// A name may have slashes and dots too, as "eth1/2.100" does.
bool ScenarioPlayer::isPath(std::string_view text) const {
  // Only the part before the first slash is checked, against the root's entries. A path with a
  // mistake further on still counts as one, and is refused when it is followed.
  std::size_t const slash = text.find('/');
  return slash != std::string_view::npos &&
         host_.database()->root()->entityPtr().contains(text.substr(0, slash));
}

Kel::GenericValue ScenarioPlayer::target(std::string const& path) const {
  if (path.empty() || path == "None") return {};
  if (!isPath(path)) {
    refuse("expected the path of the reference's target, or None, not \"", path, '"');
  }
  Place const place = at(path);
  // An entry or another reference will do as the target; for a reference, its own value is used.
  if (place.attribute().kind == Kel::KelAttr::Kind::value) refuse(path, " is no entity");
  return place.value();
}

void ScenarioPlayer::del(Words words) {
  Place const place = at(words[0]);
  place.remove();
  if (place.isInDirectory()) host_.handleEntitiesChanged();
}

void ScenarioPlayer::expect(Words words) {
  bool const isCount = words[1] == "count";
  // The count form takes three words and the others two. The table allows both numbers for either,
  // so the match is checked here.
  if (words.size() != (isCount ? 3 : 2)) refuse("usage: ", expectForm);
  if (words[1] == "absent") return expectAbsent(words[0]);
  // Read before the `try`, as a malformed number is a mistake in the scenario and not a failed
  // expectation.
  std::size_t const count = isCount ? Kel::valueFromStrep<std::size_t>(words[2]) : 0;
  try {
    isCount ? expectCount(at(words[0]), count) : expectValue(at(words[0]), words[1]);
  } catch (Place::Absent const& absent) {
    std::string const expected = isCount ? "count " + words[2] : asWord(words[1]);
    report(Outcome::failed,
           Kel::concat(words[0], ": expected ", expected, ", but ", absent.what()));
  }
}

void ScenarioPlayer::expectAbsent(std::string const& path) {
  std::optional<Kel::GenericValue> found;
  try {
    // The place may be missing itself, or something on the way to it may be: either way the
    // expectation holds. A missing directory entry on the way is refused by `Place::at` instead.
    found = at(path).find();
  } catch (Place::Absent const&) {
    return;
  }
  if (found) report(Outcome::failed, path + ": expected absent, found " + asWord(found->text));
}

void ScenarioPlayer::expectCount(Place const& place, std::size_t expected) {
  if (place.count() == expected) return;
  report(Outcome::failed,
         Kel::concat(place.path(), ": expected count ", expected, ", found ", place.count()));
}

void ScenarioPlayer::expectValue(Place const& place, std::string const& text) {
  Kel::KelAttr const& attribute = place.attribute();
  // Brought to the attribute's own spelling where it has one, so that another way to write the
  // same value matches.
  std::string const expected = attribute.canonicalText ? attribute.canonicalText(text) : text;
  Kel::GenericValue const actual = place.value();
  if (actual.text == expected) return;
  bool const isReference = attribute.kind == Kel::KelAttr::Kind::reference;
  // A reference may be expected by its text or by a path. The path is followed and the entities
  // themselves are compared, so it need not be spelled like the text.
  if (isReference && isPath(text) && target(text).object == actual.object) return;
  report(Outcome::failed,
         place.path() + ": expected " + asWord(expected) + ", found " + asWord(actual.text));
}

void ScenarioPlayer::show(Words words) {
  // The list is a vector of its own, so it outlives the temporary place it came from.
  for (auto const& [path, text] : at(words[0]).list()) {
    out_ << asWord(path) << ' ' << asWord(text) << '\n';
  }
}

void ScenarioPlayer::advance(Words words) {
  host_.advance(Kel::valueFromStrep<Kel::Seconds>(words[0]));
}

void ScenarioPlayer::peer(Words words) {
  bool const isEngine = words[0] == "engine";
  bool const on = words[1] == "on";
  if ((!isEngine && words[0] != "forwarding") || (!on && words[1] != "off")) {
    refuse("usage: ", peerForm);
  }
  isEngine ? host_.enginePeerIs(on) : host_.forwardingPeerIs(on);
}

void ScenarioPlayer::report(Outcome outcome, std::string_view what) {
  // The greater outcome stays, so that a later failure does not hide a refusal.
  outcome_ = std::max(outcome_, outcome);
  std::string line = Kel::concat(fileName_, ':', lineNumber_, ": ", what);
  // All rounds of a loop share one line number, so the variables tell which round it was,
  // outermost first. After a refusal they are still in place, since the exception has skipped
  // their removal.
  for (auto const& [name, value] : variables_) line += Kel::concat(" (", name, '=', value, ')');
  errors_ << line << '\n';
}

}  // namespace Host
