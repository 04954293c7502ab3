#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/database/Database.h"
#include "platform/kel/GenericIf.h"

namespace Host {

// Where a path such as "bridging/config.vlanConfig[10].adminState" leads: a single-valued
// attribute, a whole collection, or the entry of one key, present or not. A directory is a
// collection of its entries. What a place does not allow raises a `Kel::Exception` that says why.
class Place {
 public:
  // Raised for a path that leads through an entry, or a reference's target, that is not there.
  class Absent : public Kel::Exception {
    using Exception::Exception;
  };

  static Place at(Ovra::Database const& database, std::string_view path);

  std::string const& path() const { return path_; }
  Kel::KelAttr const& attribute() const { return *attribute_; }
  bool isInDirectory() const;

  // None for an absent entry.
  std::optional<Kel::GenericValue> find() const;

  // Raises `Absent` for an absent entry.
  Kel::GenericValue value() const;

  // The number of entries of a collection or a directory.
  std::size_t count() const;

  void set(Kel::GenericValue const& value) const;
  void add(Kel::GenericArguments arguments, Kel::KelType const* type) const;
  void remove() const;

  // Every value at and below the place, in the order of the paths. References are not followed.
  // An entity's name is left out, unless it has nothing else to show that it is there.
  struct Listed {
    std::string path;
    std::string text;
  };
  std::vector<Listed> list() const;

 private:
  using Key = std::optional<std::string>;

  Place(Kel::GenericIf holder, std::string_view attribute, Key key, std::string path);

  static Place inDirectory(Kel::GenericIf const& directory, std::string const& directoryPath,
                           std::string_view name);

  bool isWholeCollection() const { return attribute_->isCollection() && !key_; }
  std::string_view key() const;
  std::string whyAbsent() const;
  // Each may be given what `find` has found already, so that a path is looked up once.
  using Found = std::optional<Kel::GenericValue>;
  Kel::GenericIf object(Found* found = nullptr) const;
  Kel::GenericIf directory(Found* found = nullptr) const;
  Place member(std::string_view attribute) const;
  Place entry(std::string_view key) const;
  // Steps on: the place becomes the named one below it.
  void enterDirectory(Kel::GenericIf directory, std::string_view name);
  void enterMember(Kel::GenericIf object, std::string_view attribute);
  void enterEntry(std::string_view key);
  std::vector<Place> parts() const;
  void listInto(std::vector<Listed>& values) const;

  Kel::GenericIf holder_;
  Kel::KelAttr const* attribute_;
  Key key_;
  std::string path_;
};

}  // namespace Host
