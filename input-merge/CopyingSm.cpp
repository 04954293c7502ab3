/*
 * Instantiates the copying machine for the three kinds of port entry and defines their types.
 */
#include "input-merge/CopyingSm.h"

#include "input-merge/InputMstiPortConfigSm.h"
#include "input-merge/InputPortConfigSm.h"
#include "input-merge/InputStpiPortConfigSm.h"
#include "platform/kel/Introspection.h"

namespace Stp::VellocAgent {

template <class Source, class Dest>
Kel::KelType const& CopyingSm<Source, Dest>::kelType() {
  static Kel::KelType const type = Kel::Model::Describer<CopyingSm>::describe({});
  return type;
}

// Another pair of entry types needs its own line here, because the body of kelType is visible only
// in this file.
template class CopyingSm<Input::PortConfig, PortConfig>;
template class CopyingSm<Input::StpiPortConfig, StpiPortConfig>;
template class CopyingSm<Input::MstiPortConfig, MstiPortConfig>;

KEL_DEFINE_TYPE(InputPortConfigSm);
KEL_DEFINE_TYPE(InputStpiPortConfigSm);
KEL_DEFINE_TYPE(InputMstiPortConfigSm);

}  // namespace Stp::VellocAgent
