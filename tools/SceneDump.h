#pragma once
// Writes every live object to a JSON file: path, tag, layer, active, world position and rotation,
// and the type names of its components; and what the player sees of it, for the objects that have
// them: a text's string ("text"), an image's fill amount and whether it is enabled ("fill",
// "enabled"), a slider's value ("value"), a canvas group's alpha ("alpha"), a button's interactable
// flag ("interactable"), and for objects of the UI its window rectangle ("screenRect": [x, y, w, h]
// in pixels, origin lower left, as the script's press takes it). A development tool (the script's
// dump command).
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {
class GameObject;
}

namespace farshot {

bool DumpScene(const std::string& file, std::string& error);

// The UI fields of one object, added to its record (nothing for an object outside the UI).
void DumpSeenFields(const engine::GameObject& obj, nlohmann::json& record);

}  // namespace farshot
