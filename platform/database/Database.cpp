#include "platform/database/Database.h"

#include "platform/kel/KelType.h"

namespace Ovra {
namespace {

// The directory's path and the last name.
std::pair<std::string_view, std::string_view> splitPath(std::string_view path) {
  std::size_t const slash = path.rfind('/');
  if (slash == std::string_view::npos) return {{}, path};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

Kel::Ptr<Kel::Entity> Database::entity(std::string_view path) const {
  Kel::Ptr<Kel::Entity> entity = root_;
  while (entity && !path.empty()) {
    std::string_view const name = path.substr(0, path.find('/'));
    path.remove_prefix(std::min(name.size() + 1, path.size()));
    auto const dir = Kel::dynamicCast<Kel::Dir>(entity);
    entity = dir ? dir->entityPtr(name) : nullptr;
  }
  return entity;
}

Kel::Ptr<Kel::Entity> Database::entityIs(std::string_view path, Kel::KelType const& type) {
  if (auto existing = entity(path)) return existing;
  auto const [dirPath, name] = splitPath(path);
  auto const dir = Kel::dynamicCast<Kel::Dir>(entityIs(dirPath, Kel::Dir::kelType()));
  if (!dir) throw Kel::UnsupportedException(Kel::concat(dirPath, " is no directory"));
  Kel::Ptr<Kel::Entity> created = type.newEntity(name);
  dir->entityPtrPut(created);
  return created;
}

}  // namespace Ovra

Kel::String8 Cell::path(std::string_view relativePath, U32 cell) {
  constexpr U32 localCell = 1;
  return Kel::concat("cell/", cell == 0 ? localCell : cell, '/', relativePath);
}
