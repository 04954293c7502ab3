/*
 * Turns a path into one attribute of one object in the database, and reads, writes, counts or
 * lists what is there. `stepsOf` checks the form of the path and cuts it up; `at` then walks the
 * steps and looks an entity up when the path goes on past it, so the last step may name something
 * absent. The operations rely on `holder_`, `attribute_` and `key_` agreeing: the attribute is the
 * holder's, and a collection without a key stands for the whole of it.
 */
#include "host/Place.h"

#include <algorithm>
#include <cstring>

#include "host/Refuse.h"

namespace Host {
namespace {

// The attribute through which a directory holds its entries. A name after a slash is a key into
// it.
constexpr std::string_view directoryEntries = "entityPtr";

bool isDirectory(Kel::GenericIf const& object) { return object.type().isA(Kel::Dir::kelType()); }

// Whether the attribute only repeats the key that leads to the entity.
bool isKey(Kel::KelType const& type, Kel::KelAttr const& attribute) {
  // A type's first parameter counts as its key, whatever it is called.
  return attribute.name == "name" ||
         (!type.parameters.empty() && attribute.name == type.parameters.front());
}

// Alphabetical, but for numbers, which are in numeric order.
bool comesBefore(std::string const& a, std::string const& b) {
  return strverscmp(a.c_str(), b.c_str()) < 0;
}

// The text is a view into the path, so the path must outlive its steps.
struct Step {
  char opener;  // One of "/.[".
  std::string_view text;
};

// Where the step that begins the text ends: at its closing bracket, or at the next opener.
std::size_t endOfStep(std::string_view text, bool isKey) {
  // Within brackets only "]" ends the step, so a key may hold slashes and dots, as in
  // "[eth1/2.100]". Elsewhere a "]" ends it too, and is then refused as no step may begin with
  // one.
  auto const ends = [isKey](char c) {
    return isKey ? c == ']' : c == '/' || c == '.' || c == '[' || c == ']';
  };
  auto const end = std::find_if(text.begin(), text.end(), ends);
  return end == text.end() ? std::string_view::npos : static_cast<std::size_t>(end - text.begin());
}

// Directory names, then attributes that may each have a key.
std::vector<Step> stepsOf(std::string_view path) {
  std::vector<Step> steps;
  steps.reserve(8);  // Enough for most paths in the database.
  std::string_view rest = path;
  // "a/b.c[10].d" gives '/' "a", '/' "b", '.' "c", '[' "10" and '.' "d": the first name gets a
  // slash that the path does not have. Going round drops the next opener from the rest.
  for (char opener = '/';; rest.remove_prefix(1)) {
    bool const isKey = opener == '[';
    std::string_view const text = rest.substr(0, endOfStep(rest, isKey));
    // A key that takes up all of the rest has no closing bracket. An empty key in "[]" passes,
    // while an empty name, as after a trailing slash, does not.
    if (isKey ? text == rest : text.empty()) break;
    steps.push_back({opener, text});
    rest.remove_prefix(text.size() + (isKey ? 1 : 0));
    if (rest.empty()) return steps;
    // What may come next: after a name a slash or a dot, after an attribute a dot or a bracket,
    // after a key a dot alone. So no directory name follows an attribute.
    std::string_view const followers = opener == '/' ? "/." : opener == '.' ? ".[" : ".";
    opener = rest.front();
    if (followers.find(opener) == std::string_view::npos) break;
  }
  refuse("expected a path like bridging/config.vlanConfig[10].adminState, not \"", path, '"');
}

}  // namespace

// The attribute is asked of `holder_`, which is initialized first, as the parameter has been moved
// from by then.
Place::Place(Kel::GenericIf holder, std::string_view attribute, Key key, std::string path)
    : holder_(std::move(holder)),
      attribute_(&holder_.attribute(attribute)),
      key_(std::move(key)),
      path_(std::move(path)) {}

// One place is carried along the path: each step takes over its holder and grows its path, which
// ends as the whole path.
Place Place::at(Ovra::Database const& database, std::string_view path) {
  // There is at least one step, since an empty path is refused, so `front` is valid below.
  std::vector<Step> const steps = stepsOf(path);
  Place place = inDirectory(Kel::GenericIf(database.root()), {}, steps.front().text);
  place.path_.reserve(path.size());
  for (auto const& [opener, text] : std::span(steps).subspan(1)) {
    if (opener == '[') {
      place.enterEntry(text);
      continue;
    }
    // Only a scenario deletes a directory's entries, so a path through a missing one is a mistake.
    Found found;
    // Outside a directory nothing is looked up here: `object` does it, and raises `Absent` for a
    // missing entry. The plain refusal below is not an `Absent`, so an expectation of absence does
    // not take it for success.
    Found* const looked = place.isInDirectory() ? &found : nullptr;
    if (looked && !(found = place.find())) refuse(place.whyAbsent());
    if (opener == '/') {
      place.enterDirectory(place.directory(looked), text);
    } else {
      place.enterMember(place.object(looked), text);
    }
  }
  return place;
}

Place Place::inDirectory(Kel::GenericIf const& directory, std::string const& directoryPath,
                         std::string_view name) {
  Place place(directory, directoryEntries, {}, directoryPath);
  place.enterDirectory(directory, name);
  return place;
}

// The holder changes first, as the attribute is looked up in it. The root's path is empty, so the
// first name gets no slash before it.
void Place::enterDirectory(Kel::GenericIf directory, std::string_view name) {
  holder_ = std::move(directory);
  attribute_ = &holder_.attribute(directoryEntries);
  key_.emplace(name);
  if (!path_.empty()) path_ += '/';
  path_.append(name);
}

// The key of the step before must go: with it, a collection would pass for one of its entries.
void Place::enterMember(Kel::GenericIf object, std::string_view attribute) {
  holder_ = std::move(object);
  attribute_ = &holder_.attribute(attribute);
  key_.reset();
  (path_ += '.').append(attribute);
}

// Refuses a second key as well as an attribute that is no collection, since a place that has a key
// is no longer a whole collection.
void Place::enterEntry(std::string_view key) {
  if (!isWholeCollection()) refuse(path_, " is no collection");
  key_.emplace(key);
  ((path_ += '[').append(key)) += ']';
}

// Goes by the attribute's name, so "x.entityPtr[y]" is in a directory just as "x/y" is.
bool Place::isInDirectory() const { return attribute_->name == directoryEntries; }

// A whole collection is refused by `key` and does not come back as none.
std::optional<Kel::GenericValue> Place::find() const { return holder_.get(*attribute_, key()); }

Kel::GenericValue Place::value() const {
  if (auto found = find()) return *std::move(found);
  throw Absent(whyAbsent());
}

// For a directory the place is its entry in the directory above, so the entity is looked up and
// its own entries are counted. A missing directory raises `Absent`.
std::size_t Place::count() const {
  if (isWholeCollection()) return holder_.size(attribute_->name);
  if (!isInDirectory() || !isDirectory(object())) refuse(path_, " is no collection or directory");
  return object().size(directoryEntries);
}

void Place::set(Kel::GenericValue const& value) const {
  if (attribute_->kind == Kel::KelAttr::Kind::child) {
    refuse(path_, " holds no value: add the entry, then set its attributes");
  }
  holder_.set(attribute_->name, key(), value);
}

void Place::add(Kel::GenericArguments arguments, Kel::KelType const* type) const {
  if (attribute_->kind != Kel::KelAttr::Kind::child) refuse(path_, " holds a value: use set");
  holder_.create(attribute_->name, key(), std::move(arguments), type);
}

// Looked up first, so that removing what is not there raises `Absent`.
void Place::remove() const {
  if (!find()) throw Absent(whyAbsent());
  holder_.remove(attribute_->name, key());
}

// An entity that is itself asked for adds no line of its own: an empty directory gives an empty
// list. Below it, `listInto` does add a line for an entity with nothing to show.
std::vector<Place::Listed> Place::list() const {
  std::vector<Listed> values;
  if (isWholeCollection() || attribute_->kind == Kel::KelAttr::Kind::child) {
    for (Place const& part : parts()) part.listInto(values);
  } else {
    listInto(values);
  }
  std::sort(values.begin(), values.end(),
            [](Listed const& a, Listed const& b) { return comesBefore(a.path, b.path); });
  return values;
}

void Place::listInto(std::vector<Listed>& values) const {
  // If the parts add nothing, the size is unchanged and the place itself is listed. A value or a
  // reference has no parts here, so it takes the same way.
  std::size_t const before = values.size();
  if (isWholeCollection() || attribute_->kind == Kel::KelAttr::Kind::child) {
    for (Place const& part : parts()) part.listInto(values);
  }
  if (!isWholeCollection() && values.size() == before) values.push_back({path_, value().text});
}

std::vector<Place> Place::parts() const {
  std::vector<Place> parts;
  if (isWholeCollection()) {
    for (std::string const& key : holder_.keys(attribute_->name)) parts.push_back(entry(key));
    return parts;
  }
  Kel::GenericIf const entity = object();
  if (isDirectory(entity)) {
    for (std::string const& name : entity.keys(directoryEntries)) {
      // Built from this place's path, so that entries are listed as "bridging/config", the form
      // that `at` reads.
      parts.push_back(inDirectory(entity, path_, name));
    }
    return parts;
  }
  for (Kel::KelAttr const& attribute : entity.type().attributes) {
    if (isKey(entity.type(), attribute)) continue;
    Place part = member(attribute.name);
    // A whole collection is kept unseen, as `find` would refuse it; if it is empty, it adds no
    // line. Single attributes that hold nothing are dropped.
    if (part.isWholeCollection() || part.find()) parts.push_back(std::move(part));
  }
  return parts;
}

// The view points into `key_`, so it lasts until the place steps on.
std::string_view Place::key() const {
  if (isWholeCollection()) refuse(path_, " is a collection: name an entry, as in ", path_, "[KEY]");
  return key_ ? std::string_view(*key_) : std::string_view();
}

std::string Place::whyAbsent() const {
  if (!isInDirectory()) return "there is no " + path_;
  std::vector<std::string> names = holder_.keys(directoryEntries);
  std::sort(names.begin(), names.end(), comesBefore);
  // The views point into the strings, so the names must be sorted before this.
  std::vector<std::string_view> const views(names.begin(), names.end());
  return Kel::concat("there is no ", path_, "; the directory has: ", Kel::listOf(views));
}

// Takes the value out of `found` if it is given, so the caller must not use it again. A reference
// that is not set raises `Absent`, like a missing entry.
Kel::GenericIf Place::object(Found* found) const {
  if (attribute_->kind == Kel::KelAttr::Kind::value) refuse(path_, " has no attributes");
  if (found && !*found) throw Absent(whyAbsent());
  Kel::GenericValue target = found ? std::move(**found) : value();
  if (!target.object) throw Absent(path_ + " refers to nothing");
  return Kel::GenericIf(std::move(target));
}

Kel::GenericIf Place::directory(Found* found) const {
  Kel::GenericIf entity = object(found);
  if (!isDirectory(entity)) refuse(path_, " is no directory: an attribute follows a dot");
  return entity;
}

// Steps on in a copy, so the place itself stays where it is.
Place Place::member(std::string_view attribute) const {
  Place place = *this;
  place.enterMember(object(), attribute);
  return place;
}

Place Place::entry(std::string_view key) const {
  Place place = *this;
  place.enterEntry(key);
  return place;
}

}  // namespace Host
