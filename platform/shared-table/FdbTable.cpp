#include "platform/shared-table/FdbTable.h"

#include "platform/kel/Text.h"

namespace Crum::Bridging {

std::ostream& operator<<(std::ostream& out, CrumFdbStatus const& entry) {
  return out << entry.intf;
}

CrumFdbStatus FdbTable::entry(HostKey const& key) const {
  if (key == damage_.unreadableEntry) {
    throw Lumo::CorruptionDetectedException(Kel::concat("unreadable entry ", key));
  }
  Slot const* const slot = slots_.find(key);
  return slot ? CrumFdbStatus{key, slot->intf} : CrumFdbStatus();
}

void FdbTable::corruptionDetected(std::string_view message) const {
  Kel::reportException(Lumo::Exception(Kel::concat("The FDB table is corrupt: ", message)));
}

bool FdbTable::assign(HostKey const& key, Quarn::IntfId const& intf) {
  if (Slot const* const slot = slots_.find(key)) return slots_.assign(key, {slot->index, intf});
  slots_.insert(key, {size(), intf});
  keys_.push_back(key);
  return true;
}

// The last key fills the gap.
bool FdbTable::remove(HostKey const& key) {
  std::optional<Slot> const slot = slots_.take(key);
  if (!slot) return false;
  HostKey const last = keys_.back();
  keys_.pop_back();
  if (slot->index < size()) {
    keys_[slot->index] = last;
    slots_.assign(last, {slot->index, slots_.find(last)->intf});
  }
  return true;
}

}  // namespace Crum::Bridging
