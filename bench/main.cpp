// velloc-bench: measures the rows that the other files declare, and prints them as one table.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "bench/Ratio.h"

namespace Bench {
namespace {

constexpr char const* usage =
    "usage: velloc-bench [--rounds N] [TEXT...]\n"
    "Measures the rows whose area or description contains a TEXT, by default all, taking the best\n"
    "time of N rounds (5). Exits with 1 if a target is missed or a measurement fails.\n";

using Line = std::array<std::string, 7>;
using Selection = std::vector<std::pair<std::string, Row>>;

struct Options {
  // The usage text quotes this default, so the two must change together.
  int rounds = 5;
  std::vector<std::string> texts;
};

std::optional<Options> parse(std::vector<std::string> const& arguments) {
  Options options;
  for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
    // As the last argument, `--rounds` falls through to the next branch and is rejected like an
    // unknown option.
    if (*argument == "--rounds" && argument + 1 != arguments.end()) {
      // Text that does not start with a number gives 0, which the check after the loop turns down.
      options.rounds = int(std::strtol((++argument)->c_str(), nullptr, 10));
    } else if (argument->starts_with('-')) {
      return {};
    } else {
      options.texts.push_back(*argument);
    }
  }
  if (options.rounds < 1) return {};
  return options;
}

Selection select(std::vector<std::string> const& texts) {
  Selection selection;
  for (auto const& [area, rows] : Rows::byArea()) {
    for (Row const& row : rows) {
      // Joined, so that a text can span both parts: area "host" with description "apply" answers
      // to "host apply". The search is case-sensitive, and a row that several texts match is still
      // taken once.
      std::string const title = area + ' ' + row.description;
      auto const matches = [&](std::string const& text) { return title.find(text) != title.npos; };
      if (texts.empty() || std::any_of(texts.begin(), texts.end(), matches)) {
        selection.emplace_back(area, row);
      }
    }
  }
  return selection;
}

// The rounds are the outer loop, so that a busy spell of the machine spoils one round of each row
// and not all rounds of one.
void measure(Selection const& selection, int rounds) {
  for (int round = 1; round <= rounds; ++round) {
    for (auto const& [area, row] : selection) {
      // The yardstick runs right after its row in the same round, so that both meet much the same
      // load.
      row.measured.runUpTo(round);
      if (row.yardstick) row.yardstick->runUpTo(round);
    }
  }
}

std::string number(double value) {
  std::ostringstream text;
  // Significant digits, not decimals: 12.345 becomes 12.3, while 1234.6 is rounded to 1235, which
  // three digits would turn into 1.23e+03.
  text << std::setprecision(value < 1000 ? 3 : 9) << (value < 1000 ? value : std::round(value));
  return text.str();
}

std::string amount(Row const& row, Measurement const& measurement) {
  double const value = measurement.reading().*row.quantity;
  if (row.quantity == &Reading::peakBytes) return number(value) + " bytes";
  if (row.quantity == &Reading::allocations) return number(value) + " allocations";
  if (row.quantity != &Reading::seconds) return number(value);
  // Seconds get the unit that suits them: 2.5e-7 prints as 250 ns, 4.2e-5 as 42 us and 0.5 as 500
  // ms.
  if (value < 1e-6) return number(value * 1e9) + " ns";
  return value < 1e-3 ? number(value * 1e6) + " us" : number(value * 1e3) + " ms";
}

// Appends the row's line; false if it counts against the project.
bool judge(std::string const& area, Row const& row, std::vector<Line>& table) {
  std::string const target = number(row.target);
  // The first of the two without a result settles the row: skipped does not count against the
  // project, failed does. Without a yardstick the measurement is merely looked at twice.
  for (Measurement const& measurement : {row.measured, row.yardstick.value_or(row.measured)}) {
    Reading const& reading = measurement.reading();
    if (reading.outcome == Reading::Outcome::measured) continue;
    bool const skipped = reading.outcome == Reading::Outcome::skipped;
    std::string const verdict = skipped ? "skipped: " : "FAILED: ";
    table.push_back({area, row.description, "", "", "", target, verdict + reading.reason.data()});
    return skipped;
  }
  // With a yardstick the result is a ratio: 3 us against 2 us gives 1.5. Without one it stays in
  // the quantity's own unit, so 250 ns shows as 2.5e-07.
  double result = row.measured.reading().*row.quantity;
  std::string yardstick;
  if (row.yardstick) {
    result /= row.yardstick->reading().*row.quantity;
    yardstick = amount(row, *row.yardstick) + ", " + row.yardstick->name();
  }
  // An infinite target sets no limit: the row is shown for information and cannot fail the run.
  if (std::isinf(row.target)) {
    table.push_back(
        {area, row.description, amount(row, row.measured), yardstick, number(result), "", "share"});
    return true;
  }
  // Equality meets the target. A result of 0/0 is NaN, which compares false and so counts as
  // missed.
  bool const met = result <= row.target;
  table.push_back({area, row.description, amount(row, row.measured), yardstick, number(result),
                   target, met ? "met" : "MISSED"});
  return met;
}

void print(std::vector<Line> const& table) {
  std::array<std::size_t, std::tuple_size_v<Line>> widths{};
  for (Line const& line : table) {
    for (std::size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], line[i].size());
  }
  for (Line const& line : table) {
    // The last column is left unpadded, so that padding adds no blanks at the line ends.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      std::cout << std::left << std::setw(int(widths[i]) + 2) << line[i];
    }
    std::cout << line.back() << '\n';
  }
}

int run(Options const& options) {
  Selection const selection = select(options.texts);
  // Without this check, an empty selection would print a bare header and exit with 0.
  if (selection.empty()) {
    std::cerr << "velloc-bench: no such row\n";
    return 2;
  }
  measure(selection, options.rounds);
  std::vector<Line> table{
      {"area", "what", "measured", "yardstick", "result", "at most", "verdict"}};
  bool allMet = true;
  // `&=` does not short-circuit as `&&` would, so the rows after a missed one still get their
  // lines.
  for (auto const& [area, row] : selection) allMet &= judge(area, row, table);
  print(table);
  return allMet ? 0 : 1;
}

}  // namespace
}  // namespace Bench

int main(int argc, char** argv) {
  std::optional<Bench::Options> const options = Bench::parse({argv + 1, argv + argc});
  if (!options) {
    std::cerr << Bench::usage;
    return 2;
  }
  // The library is told of one argument, so it does not see the options that `parse` has already
  // handled.
  int programNameOnly = 1;
  benchmark::Initialize(&programNameOnly, argv);
  return Bench::run(*options);
}
