#pragma once
// Writes every live object to a JSON file: path, tag, layer, active, world position and rotation,
// and the type names of its components. A development tool (the script's dump command).
#include <string>

namespace farshot {

bool DumpScene(const std::string& file, std::string& error);

}  // namespace farshot
