#pragma once

#include "platform/kel/Entity.h"
#include "platform/shared-table/FdbTable.h"

namespace Crum::Bridging {

// The shared-memory table in which the forwarding plane publishes the addresses that it has learnt.
class Status : public Kel::Entity {
 public:
  KEL_TYPE(Status, Kel::Entity);
  using Entity::Entity;

  FdbTable const& crumFdbStatus() const { return crumFdbStatus_; }
  CrumFdbStatus crumFdbStatus(HostKey const& key) const { return crumFdbStatus_.entry(key); }
  void crumFdbStatusIs(HostKey key, CrumFdbStatus const& entry);  // Ignores the entry's own key.
  void crumFdbStatusDel(HostKey key);
  KEL_DERIVED_MAP(HostKey, crumFdbStatus, onCrumFdbStatus);

  void damageIs(FdbTable::Damage const& damage) { crumFdbStatus_.damageIs(damage); }

 private:
  FdbTable crumFdbStatus_;
};

}  // namespace Crum::Bridging
