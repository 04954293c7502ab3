#include "bench/Ratio.h"

#include <limits>
#include <unordered_map>

namespace Bench {
namespace {

void lookUpPorts(Run& run) {
  constexpr int ports = 48;
  std::vector<std::string> names;
  std::unordered_map<std::string, int> map;
  for (int port = 1; port <= ports; ++port) {
    map[names.emplace_back("eth" + std::to_string(port))] = port;
  }
  run.repeat(
      [&] {
        for (std::string const& name : names) benchmark::DoNotOptimize(map.find(name)->second);
      },
      ports);
}

}  // namespace

Measurement const& lookUp() {
  static Measurement const measurement("one look-up", lookUpPorts);
  return measurement;
}

Row timeRatio(std::string description, Measurement measured, Measurement yardstick, double target) {
  return {std::move(description), &Reading::seconds, std::move(measured), std::move(yardstick),
          target};
}

Row memoryRatio(std::string description, Measurement measured, Measurement yardstick,
                double target) {
  return {std::move(description), &Reading::peakBytes, std::move(measured), std::move(yardstick),
          target};
}

Row noAllocation(std::string description, Measurement measured, double tolerance) {
  return {std::move(description), &Reading::allocations, std::move(measured), {}, tolerance};
}

Row figure(std::string description, Measurement measured, double target) {
  return {std::move(description), &Reading::figure, std::move(measured), {}, target};
}

Row share(std::string description, double Reading::*quantity, Measurement measured,
          std::optional<Measurement> yardstick) {
  return {std::move(description), quantity, std::move(measured), std::move(yardstick),
          std::numeric_limits<double>::infinity()};
}

Rows::Rows(std::string const& area, std::vector<Row> const& rows) {
  byArea()[area].insert(byArea()[area].end(), rows.begin(), rows.end());
}

std::map<std::string, std::vector<Row>>& Rows::byArea() {
  static std::map<std::string, std::vector<Row>> rows;
  return rows;
}

}  // namespace Bench
