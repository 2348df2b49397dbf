// The level editor, a scene of the game ("EDITOR"): the 5 x 4 board with a palette of every piece the level format
// knows, the queue and the settings, undo and redo, a trial play of the design in place, saving and opening level
// files, and beside the board the solver's verdict on the design as it changes. Every control has a node name
// (Editor..., Solver...), so that scripts and tests press them as a player would.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace sf {

struct PlayContent;
class SpriteLibrary;
class World;

namespace solver {
class HintService;
}

// Registers the editor's scene and its trial scene, and the menu's way into it. `sprites` sizes the pieces' pictures
// (without it, they fill their boxes); `hints`, when given, answers the hint key in a trial play too.
void RegisterEditorScene(World& world, const PlayContent& content, const SpriteLibrary* sprites,
                         std::shared_ptr<solver::HintService> hints = nullptr);

// The file the editor opens with and saves to (`sparkfield edit FILE`): read when it is there (false, with the
// check's messages in `error`, when it holds a level with errors), a new level saved there when it is not.
bool OpenEditorFile(const std::filesystem::path& file, std::string* error);

// The editor's design from a level's text (a level link's), to be saved as a new level; false, with the check's
// messages in `error`, when the text has errors.
bool OpenEditorText(const std::string& text, const std::string& name, std::string* error);

// What the editor says on its status line (the last save, a refusal, a trial's win), for scripts and tests.
const std::string& EditorStatus();
// The text of the design as the editor would save it now.
std::string EditorDesignText();
// Forgets the design and the file (a fresh empty board), as at the start of a run.
void ResetEditor();
// Before the world the editor was registered with goes: the menu's way in and a trial's return go with it.
void ForgetEditor();

}  // namespace sf
