#pragma once

#include "agent/common/Trace.h"

// The step that a merge handler takes, or leaves out because its machine is not initialized.
#define TRACE_STEP(...) TRACE(6, __VA_ARGS__, initialized() ? "" : " not initialized")

// The entry of a merge handler, and its step.
#define TRACE_HANDLER(...)   \
  do {                       \
    TRACE_ENTRY();           \
    TRACE_STEP(__VA_ARGS__); \
  } while (false)
