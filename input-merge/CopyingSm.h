#pragma once

#include "input-merge/CopyingReactor.h"
#include "platform/kel/StateMachine.h"

namespace Stp::VellocAgent {

// Keeps the settings of a merged entry equal to those of an input's entry. When the machine goes,
// the merged entry keeps its values. A subclass gives it a type and shows its attributes.
template <class Source, class Dest>
class CopyingSm : public Kel::StateMachine {
 public:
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

  Kel::String8 const& name() const { return name_; }
  Source const* source() const { return source_.notifier(); }
  void sourceIs(Kel::Ptr<Source const> source) { source_.notifierIs(std::move(source)); }
  Kel::Ptr<Source const> sourceDel() { return source_.release(); }
  Kel::Ptr<Dest> const& dest() const { return dest_; }

 private:
  Kel::String8 name_;
  Kel::Input<KelSource> source_;
  Kel::Ptr<Dest> dest_;
};

}  // namespace Stp::VellocAgent
