/*
 * Settles two matters when a child is created under a key: how the key joins the construction
 * arguments, and whether an entity that exists already will serve. Mismatches throw.
 */
#include "platform/kel/Introspection.h"

namespace Kel::Model {

void addKey(GenericArguments& arguments, KelType const& type, std::string_view key) {
  bool const hasActivity = type.parameters.front() == "kelFwkActivity";
  std::string const name(type.parameters[hasActivity ? 1 : 0]);
  auto const [given, isNew] = arguments.try_emplace(name, std::string(key));
  // An argument that was given is kept, and its text must equal the key letter by letter: "07" for
  // the key "7" throws.
  if (!isNew && !given->second.object && given->second.text != key) {
    throw UnsupportedException(concat(name, " is the key, and so must be ", key));
  }
}

Ptr<PtrInterface> entityOfSubclass(KelType const& type, KelType const& expected,
                                   GenericArguments const& arguments, PtrInterface* existing) {
  if (!type.isA(expected)) {
    throw UnsupportedException(concat(type.fullName(), " is no ", expected.fullName()));
  }
  // Built even if there is an existing entity, to learn which parameter values the arguments lead
  // to; if all match, it is dropped.
  Ptr<PtrInterface> entity = type.newInstance(arguments);
  if (!existing) return entity;
  if (&existing->fwkType() != &type) {
    throwNameInUseException("type", type.fullName(), existing->fwkType().fullName());
  }
  for (std::string_view const parameter : type.parameters) {
    std::string const given = singletonValueStrepGif(*entity, *type.attr(parameter));
    std::string const held = singletonValueStrepGif(*existing, *type.attr(parameter));
    if (given != held) throwNameInUseException(parameter, given, held);
  }
  return existing;
}

}  // namespace Kel::Model
