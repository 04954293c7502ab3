#pragma once

#include <string_view>

#include "platform/kel/Entity.h"

namespace Ovra {

// The state database: a tree of directories in this process. It outlives the agents that mount it.
class Database : public Kel::PtrInterface {
 public:
  Kel::Ptr<Kel::Dir> const& root() const { return root_; }

  // None if the path, names with slashes between, leads nowhere.
  Kel::Ptr<Kel::Entity> entity(std::string_view path) const;

  // The entity at the path, of whatever type. If there is none, creates one of the given type and
  // the directories above it.
  Kel::Ptr<Kel::Entity> entityIs(std::string_view path, Kel::KelType const& type);

 private:
  Kel::Ptr<Kel::Dir> root_ = Kel::make<Kel::Dir>("");
};

}  // namespace Ovra

namespace Cell {

// The path below a cell's own directory. Cell 0 stands for the local one.
Kel::String8 path(std::string_view relativePath, U32 cell);

}  // namespace Cell
