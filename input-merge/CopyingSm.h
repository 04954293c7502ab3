#pragma once

#include "input-merge/CopyingReactor.h"
#include "platform/kel/StateMachine.h"

namespace Stp::VellocAgent {

// Keeps the settings of a merged entry equal to those of an input's entry. When the machine goes,
// the merged entry keeps its values.
template <class Source, class Dest>
class CopyingSm : public Kel::StateMachine {
 public:
  KEL_TYPE(CopyingSm, Kel::StateMachine);
  KEL_BUILT_FROM(kelFwkActivity, name, source, dest);

  CopyingSm(Kel::Activity activity, Kel::String8 name, Kel::Ptr<Source const> source,
            Kel::Ptr<Dest> dest)
      : StateMachine(std::move(activity)),
        name_(std::move(name)),
        source_(this, std::move(source)),
        dest_(std::move(dest)) {
    source_.copySettings();
  }

  using KelSource = CopyingReactor<CopyingSm, Source>;

  KEL_READONLY(Kel::String8, name);
  KEL_INPUT(KelSource, source);
  KEL_READONLY(Kel::Ptr<Dest>, dest);
};

}  // namespace Stp::VellocAgent
