// One seeded generator behind every random number the game draws, so a seed replays a run.
#pragma once

#include <cstdint>
#include <random>

namespace sf {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }
  // An integer in [min, max); min when the range is empty.
  int Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(gen_);
  }
  // A float in [min, max], both ends included.
  float Range(float min, float max) {
    if (max <= min) return min;
    const double u = static_cast<double>(gen_()) / static_cast<double>(std::mt19937_64::max());
    return static_cast<float>(min + (max - min) * u);
  }
  // A float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace sf
