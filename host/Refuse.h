#pragma once

#include "platform/kel/Exception.h"
#include "platform/kel/Text.h"

namespace Host {

// Turns down what the user asked for. The pieces make the one line that says why.
template <class... Pieces>
[[noreturn]] void refuse(Pieces const&... pieces) {
  throw Kel::Exception(Kel::concat(pieces...));
}

}  // namespace Host
