// MergeProgress: two devices' progress made one, so that nothing found on either is lost. A level won, a strawberry,
// warp or egg found on either side is kept; the warp switches stay unlocked; the language is the one chosen last.
// A reset wins over every entry stamped up to it (what the resetting device knew, and anything older), never over
// an entry stamped after it. Pure, commutative and idempotent: merging in the same record again changes nothing.
#pragma once

#include "store/progress_record.h"

namespace sf {

ProgressRecord MergeProgress(const ProgressRecord& a, const ProgressRecord& b);

}  // namespace sf
