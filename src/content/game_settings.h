// The game manager's scene settings as data (levels/game.json): cascade timings, the fake-ending level, the levels
// with rules of their own, and the names of the templates and sprites the board, the houses and the level flow make
// things from.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/special_levels.h"
#include "platform/content_error.h"

namespace sf {

class GameManager;
struct LevelHostData;

struct GameSettings {
  float delayPowerFx = 0;         // `delayPowerFx`: seconds a cascade of up to four tiles takes
  float delayPowerLargeFx = 0;    // `delayPowerLargeFx`: seconds a cascade of more than four tiles takes
  int lastLevelIdBEFOREFAKE = 0;  // `lastLevelIdBEFOREFAKE`: winning this level loads "FAKEEND"
  bool OPENlastLEVEL = true;      // `OPENlastLEVEL`: at start, open the first level not yet won
  SpecialLevels specialLevels;    // "specialLevels": the levels with rules of their own; the ending is the last level

  // Template names.
  std::string CrystalPrefab, CrystalSpreadPrefab, CrystalSpread0Prefab, CrystalSpread1Prefab, CrystalSpread2Prefab;
  std::string WaterPrefab, WaterSpreadPrefab, WaterSpread0Prefab, WaterSpread1Prefab, WaterSpread2Prefab;
  std::string powerUpFlashEffect, waterUpFlashEffect;
  std::string bubbleSmile, bubbleCreep;
  std::string edgeTeleportersPrefab, towerCreepPrefab, bombExplosionPrefab;
  std::string splash, tint, towerDragTutorial, creepedUIPrefab;
  std::array<std::string, 5> blooms;     // `blooms`: backdrop glow per level set, 4 for "FAKEEND"
  std::array<std::string, 4> vignettes;  // `vignettes`: cloud vignette per level set

  // Sprite names.
  std::string powerOn, powerOff, waterOn, waterOff;  // house marker pictures
  std::array<std::string, 4> grounds;                // `grounds`: the ground's picture per level set
};

struct GameSettingsResult {
  std::optional<GameSettings> settings;
  std::vector<ContentError> errors;
  bool ok() const { return settings.has_value(); }
};

GameSettingsResult ParseGameSettings(std::string_view text, const std::string& file);
GameSettingsResult LoadGameSettings(const std::filesystem::path& path);
// Hands the settings to the manager.
void ApplyGameSettings(const GameSettings& settings, GameManager& gm);
// Hands the part the board and the enemies read to a level host (the manager's part of ApplyGameSettings).
void ApplyBoardSettings(const GameSettings& settings, LevelHostData& host);

}  // namespace sf
