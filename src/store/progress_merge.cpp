#include "store/progress_merge.h"

#include <algorithm>

namespace sf {

ProgressRecord MergeProgress(const ProgressRecord& aIn, const ProgressRecord& bIn) {
  ProgressRecord a = aIn, b = bIn;
  a.Normalize();
  b.Normalize();
  ProgressRecord out;
  ProgressStamps& s = out.stamps;
  s.resetGeneration = std::max(a.stamps.resetGeneration, b.stamps.resetGeneration);
  s.resetAt = std::max(a.stamps.resetAt, b.stamps.resetAt);
  s.clock = std::max({a.stamps.clock, b.stamps.clock, s.resetAt});
  // Without any reset every entry counts, also those from before stamps were kept (stamp 0).
  auto survives = [&](int64_t stamp) { return s.resetAt == 0 || stamp > s.resetAt; };

  out.data.strawberryGot = out.data.warpGot = out.data.easterGot = std::vector<int32_t>();
  for (int i = 0; i < ProgressStamps::kLists; ++i) {
    const auto &la = a.List(i), &lb = b.List(i);
    const auto &ta = a.stamps.lists[i], &tb = b.stamps.lists[i];
    const size_t n = std::max(la.size(), lb.size());
    std::vector<int32_t>& list = out.List(i);
    list.assign(n, -1);
    s.lists[i].assign(n, s.resetAt);
    for (size_t level = 0; level < n; ++level) {
      // A side's entry beyond its list, or one the reset took, counts as nothing recorded.
      const bool hasA = level < la.size() && survives(ta[level]);
      const bool hasB = level < lb.size() && survives(tb[level]);
      const int32_t va = hasA ? la[level] : -1, vb = hasB ? lb[level] : -1;
      const int64_t sa = hasA ? ta[level] : 0, sb = hasB ? tb[level] : 0;
      if (!hasA && !hasB) continue;
      // The higher value is the find (won, taken); its stamp says when it was made.
      if (va != vb) {
        list[level] = std::max(va, vb);
        s.lists[i][level] = va > vb ? sa : sb;
      } else {
        list[level] = va;
        s.lists[i][level] = std::max(sa, sb);
      }
      s.lists[i][level] = std::max(s.lists[i][level], s.resetAt);
    }
  }

  // The later choice of language; at the same stamp, the higher id, so either order merges alike.
  const bool takeA = a.stamps.languageChosenAt != b.stamps.languageChosenAt
                         ? a.stamps.languageChosenAt > b.stamps.languageChosenAt
                         : a.data.languageChosen >= b.data.languageChosen;
  out.data.languageChosen = takeA ? a.data.languageChosen : b.data.languageChosen;
  s.languageChosenAt = std::max(a.stamps.languageChosenAt, b.stamps.languageChosenAt);
  // A reset keeps the flags, so they stay whatever it says.
  out.data.warpSwitchesUnlocked = a.data.warpSwitchesUnlocked || b.data.warpSwitchesUnlocked;
  s.warpSwitchesUnlockedAt = std::max(a.stamps.warpSwitchesUnlockedAt, b.stamps.warpSwitchesUnlockedAt);
  out.data.ancientUpdateCheck = std::max(a.data.ancientUpdateCheck, b.data.ancientUpdateCheck);
  return out;
}

}  // namespace sf
