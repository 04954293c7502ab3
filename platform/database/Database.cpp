/*
 * Finds and creates entities by walking a path from the root, one name at a time. Creation first
 * looks the path up, then recurses on the parent path until it meets something that exists, at the
 * latest the root, and builds downwards from there.
 */
#include "platform/database/Database.h"

#include "platform/kel/KelType.h"

namespace Ovra {
namespace {

// Takes the first name off the path; empty at its end. Spare slashes mean nothing.
std::string_view takeName(std::string_view& path) {
  // A path of slashes alone gives `npos`, which `min` cuts to the length, so the name is empty.
  // From "//a/b" this takes "a" and leaves "/b".
  path.remove_prefix(std::min(path.find_first_not_of('/'), path.size()));
  std::string_view const name = path.substr(0, path.find('/'));
  path.remove_prefix(name.size());
  return name;
}

}  // namespace

Kel::Ptr<Kel::Entity> Database::entity(std::string_view path) const {
  Kel::Ptr<Kel::Entity> entity = root_;
  for (auto name = takeName(path); entity && !name.empty(); name = takeName(path)) {
    auto const dir = Kel::dynamicCast<Kel::Dir>(entity);
    entity = dir ? dir->entityPtr(name) : nullptr;
  }
  return entity;
}

Kel::Ptr<Kel::Entity> Database::entityIs(std::string_view path, Kel::KelType const& type) {
  if (auto existing = entity(path)) return existing;
  path = path.substr(0, path.find_last_not_of('/') + 1);
  std::size_t const slash = path.rfind('/');
  std::string_view const dirPath = slash == std::string_view::npos ? "" : path.substr(0, slash);
  auto const dir = Kel::dynamicCast<Kel::Dir>(entityIs(dirPath, Kel::Dir::kelType()));
  if (!dir) throw Kel::UnsupportedException(Kel::concat(dirPath, " is no directory"));
  // Without a slash, `npos + 1` wraps to 0 and the whole path is the name.
  Kel::Ptr<Kel::Entity> created = type.newEntity(path.substr(slash + 1));
  dir->entityPtrPut(created);
  return created;
}

}  // namespace Ovra

// For cell 0 and "a/b" this gives "cell/1/a/b".
Kel::String8 Cell::path(std::string_view relativePath, U32 cell) {
  constexpr U32 localCell = 1;
  return Kel::concat("cell/", cell == 0 ? localCell : cell, '/', relativePath);
}
