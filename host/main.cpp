/*
 * Plays one scenario against a switch with the agent library loaded and turns the result into an
 * exit status. Arguments are parsed first; play then opens the scenario, applies the trace and
 * wire settings, loads the library and builds the switch, in that order. Refusals travel as
 * exceptions to main, which prints them and returns 2. Unless __SANITIZE_ADDRESS__ is defined, a
 * finished scenario ends the process inside play and never comes back to main.
 */
#include <dlfcn.h>
#include <link.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "host/Refuse.h"
#include "host/ScenarioPlayer.h"
#include "platform/interface/EthDevPamManager.h"
#include "platform/kel/ActivityManager.h"
#include "platform/kel/Trace.h"

namespace {

using Host::refuse;
using Host::ScenarioPlayer;
using Host::Switch;
using Outcome = ScenarioPlayer::Outcome;

constexpr std::string_view usage =
    "usage: velloc-host [--trace LEVELS] [--wire] [--library FILE] SCENARIO";

// An empty library stands for the default one. An empty scenario is accepted only together with
// help.
struct Options {
  bool help = false;
  bool wire = false;
  std::vector<int> traceLevels;
  std::filesystem::path library;
  std::string scenario;
};

void printHelp() {
  std::cout << usage << R"(

Loads the agent and plays a scenario against it; "-" reads standard input.

  --trace LEVELS  write these trace levels to standard error: 2,3 for example, or all
  --wire          use real time, and packet sockets on the devices named like the interfaces
  --library FILE  the agent library; by default the one built or installed with this program
  --help          print this text

A scenario has one command a line; "#" starts a comment.

)";
  ScenarioPlayer::describeCommands(std::cout);
  std::cout << R"(
A path is an entity's, then attributes and keys: bridging/config.vlanConfig[10].adminState.
A reference is set by its target's path, or to None. Quote a value that is empty or has spaces.

Exit status: 0 every line held, 1 an expectation failed, 2 an argument or a line is wrong.
)";
}

std::vector<int> traceLevelsOf(std::string_view list) {
  if (list == "all") return traceLevelsOf("0,1,2,3,4,5,6,7,8,9");
  std::vector<int> levels;
  // Each round takes a digit and the comma after it, so "2,3" gives 2 and 3. Only a digit at the
  // very end returns: an empty list, "12" and "2," all reach the refusal below.
  for (std::string_view rest = list; !rest.empty(); rest.remove_prefix(2)) {
    if (rest[0] < '0' || rest[0] > '9') break;
    levels.push_back(rest[0] - '0');
    if (rest.size() == 1) return levels;
    if (rest[1] != ',') break;
  }
  refuse("--trace takes all, or levels from 0 to 9 with commas between, not \"", list, '"');
}

Options optionsOf(std::span<char* const> arguments) {
  Options options;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    std::string_view const argument = arguments[i];
    // Advances i as well, so that the loop does not read the value as an argument of its own. A
    // missing value and an empty one are both refused.
    auto const value = [&]() -> std::string_view {
      if (++i == arguments.size() || !*arguments[i]) refuse(argument, " needs a value; ", usage);
      return arguments[i];
    };
    if (argument == "--help") {
      options.help = true;
    } else if (argument == "--wire") {
      options.wire = true;
    } else if (argument == "--trace") {
      // A repeated --trace replaces the earlier levels instead of adding to them.
      options.traceLevels = traceLevelsOf(value());
    } else if (argument == "--library") {
      // dlopen looks up a name without a slash in the library search path; an absolute path makes
      // it take the named file.
      options.library = std::filesystem::absolute(value());
    } else if (argument.starts_with('-') && argument != "-") {
      refuse("unknown option ", argument, "; ", usage);
    } else if (!std::exchange(options.scenario, argument).empty()) {
      refuse("more than one scenario; ", usage);
    }
  }
  if (options.scenario.empty() && !options.help) refuse("no scenario; ", usage);
  return options;
}

// The build tree and an installation both have "lib" beside the program's "bin".
std::filesystem::path defaultLibrary() {
  // Follows the link to the real program, whatever the working directory: /opt/x/bin/velloc-host
  // gives /opt/x/lib/libVelloc.so.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
         "lib/libVelloc.so";
}

struct Unload {
  // unique_ptr calls its deleter only for a non-null pointer, so a failed dlopen does not lead to
  // a dlclose.
  void operator()(void* library) const { dlclose(library); }
};
using Library = std::unique_ptr<void, Unload>;

// The loader would die of a bus error on such a file. A library ends with its section headers.
bool isCutShort(std::filesystem::path const& file) {
  // Starts zeroed, so a file that cannot be read fails the magic test and dlopen is left to report
  // the reason.
  ElfW(Ehdr) header{};
  std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(&header), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return false;
  // e_shoff is where the section headers start: if it is 5000 and the file has 3000 bytes, the end
  // is missing.
  return std::filesystem::file_size(file) < header.e_shoff;
}

Library loadAgent(std::filesystem::path const& file) {
  if (isCutShort(file)) refuse("cannot load the agent: ", file.string(), " is cut short");
  // RTLD_NOW resolves every symbol at once, so an undefined one fails here and not in the middle
  // of a scenario.
  Library library(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL));
  if (!library) refuse("cannot load the agent: ", dlerror());
  // A library can load and still lack the agent. The refusal then unloads it, as the handle goes
  // out of scope.
  if (!Kel::KelType::find(Switch::agentTypeName)) {
    refuse("cannot load the agent: ", file.string(), " has no type ", Switch::agentTypeName);
  }
  return library;
}

// Taking a full-scale switch apart takes about as long as building it, and the process's memory
// goes back in one piece anyway. Under AddressSanitizer the teardown runs, so that it stays
// checked.
void leaveWithoutTeardown([[maybe_unused]] Outcome outcome) {
#ifndef __SANITIZE_ADDRESS__
  // _Exit runs no destructors and flushes no streams, so both the C++ and the C output must be
  // flushed before it. A failed write still has to turn into a refusal.
  if (!std::cout.flush()) refuse("cannot write to standard output");
  std::fflush(nullptr);
  std::_Exit(static_cast<int>(outcome));
#endif
}

Outcome play(Options const& options) {
  bool const isStandardInput = options.scenario == "-";
  std::ifstream file;
  if (!isStandardInput) file.open(options.scenario);
  std::istream& scenario = isStandardInput ? std::cin : file;
  if (!scenario) refuse("cannot read ", options.scenario, ": ", std::strerror(errno));

  for (int const level : options.traceLevels) {
    Kel::TraceFacility::named(Switch::agentName).levelEnabledIs(level, true);
  }
  if (options.wire) {
    Kel::activityManager()->isSimulatedIs(false);
    Interface::EthDevPamManager::isOnWireIs(true);
    // Flushes after every output, so that lines appear as they happen even when standard output is
    // a pipe.
    std::cout << std::unitbuf;
  }

  // The database holds objects that the library made, so the switch goes first.
  Library const library = loadAgent(options.library.empty() ? defaultLibrary() : options.library);
  Switch host(std::cout);
  Outcome const outcome =
      ScenarioPlayer(host, std::cout, std::cerr).play(scenario, options.scenario);
  // Reaching the end sets no bad bit, so this catches real read errors, which would otherwise pass
  // for a shorter scenario. The C stream is asked too because std::cin reads through it by
  // default.
  if (scenario.bad() || std::ferror(stdin)) {
    refuse("cannot read ", options.scenario, ": ", std::strerror(errno));
  }
  leaveWithoutTeardown(outcome);
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Options const options = optionsOf({argv, static_cast<std::size_t>(argc)});
    if (options.help) printHelp();
    Outcome const outcome = options.help ? Outcome::held : play(options);
    if (!std::cout.flush()) refuse("cannot write to standard output");
    return static_cast<int>(outcome);
  } catch (std::exception const& error) {
    std::cerr << "velloc-host: " << error.what() << '\n';
    return static_cast<int>(Outcome::refused);
  }
}
