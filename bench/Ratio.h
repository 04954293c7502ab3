#pragma once

// The project's speed targets. Each is a ratio to a yardstick that is measured in the same run, so
// that it holds on any machine. A source file in this folder declares its own:
//
//   Bench::Measurement mapping(int vlans) {
//     return {Kel::concat(vlans, " VLANs"), [vlans](Bench::Run& run) {
//               Switch device(vlans);  // Not measured.
//               run.once([&] { device.start(); }, vlans);
//               run.check(device.mappedVlans() == vlans, "not all VLANs are mapped");
//             }};
//   }
//
//   Bench::Rows const rows("topology-config", {
//       Bench::timeRatio("mapping 4094 VLANs, per VLAN", mapping(4094), mapping(256), 2),
//   });

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/Measurement.h"

namespace Bench {

// The yardstick of the short paths: one look-up in a 48-entry
// `std::unordered_map<std::string, int>`.
Measurement const& lookUp();

// A line of the table: a quantity of `measured`, over the same of the yardstick if there is one.
struct Row {
  std::string description;
  double Reading::*quantity;
  Measurement measured;
  std::optional<Measurement> yardstick;
  double target;  // At most; infinite for a share.
};

// Time per item.
Row timeRatio(std::string description, Measurement measured, Measurement yardstick, double target);

// Peak memory per item.
Row memoryRatio(std::string description, Measurement measured, Measurement yardstick,
                double target);

// Allocations per item: none, or for work with a fixed overhead, next to none.
Row noAllocation(std::string description, Measurement measured, double tolerance = 0);

// What the measurement passed to `Run::figureIs`.
Row figure(std::string description, Measurement measured, double target);

// A part of a whole that another row holds to its target: a quantity of `measured`, over the same
// of the yardstick if there is one. It has no target of its own.
Row share(std::string description, double Reading::*quantity, Measurement measured,
          std::optional<Measurement> yardstick = {});

// Enters rows in the table, under the name of an area of the project.
class Rows {
 public:
  Rows(std::string const& area, std::vector<Row> const& rows);

  static std::map<std::string, std::vector<Row>>& byArea();
};

}  // namespace Bench
