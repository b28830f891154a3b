// How far the handling of an event or an operation got.
#pragma once

namespace classlib {

enum class Level {
  Benign,  // go on as usual
  Notify,  // handled: skip every further step for this event (the loop goes on)
  Fatal,   // the operation failed: the procedure ends
};

}  // namespace classlib
