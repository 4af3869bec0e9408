// Scene files: JSON descriptions of objects, their components and field
// values, children, prefab instances and included files.
//
//   { "name": "GamePlayParkingGame",
//     "objects": [
//       { "name": "KatoCanvas", "tag": "Untagged", "active": true,
//         "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//         "components": [ { "type": "CanvasController", "pauseMenu": "KatoCanvas/PauseMenu" } ],
//         "children": [ ... ] },
//       { "prefab": "prefabs/cone.json", "name": "Cone 1", "position": [3, 0, 8],
//         "overrides": { "Body": { "active": false, "Renderer": { "material": "Materials/Orange" } } } },
//       { "include": "levels/level01.json" } ] }
//
// Prefab and include paths are relative to the folder of the scene file
// being loaded and may not lead out of that folder or the game's asset
// folder. A prefab file holds one object; an included file holds
// {"objects": [...]}. A reference field holds an object path: from a root
// of the scene ("KatoCanvas/PauseMenu"), or from the object carrying the
// component when it starts with "." ("./Body", "../Sign").
//
// A file that cannot be used ends the load with one SceneError: only
// regular files of at most 4 MB are read, lists and objects nest at most
// 64 deep, includes and prefabs together chain at most 16 files and never
// back into a file they came from. A data file named by a field with a load
// step (FieldInfo::load, e.g. a vehicle's tuning file) that cannot be used
// ends the load the same way.
#pragma once

#include <filesystem>
#include <stdexcept>

namespace eng {

class Engine;
struct Scene;

// A bad scene file. The message names the file, the object and the field.
struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;  // a message only
};

// Creates the file's objects in the scene. Awake is up to the caller.
void readSceneFile(Engine& engine, Scene& scene, const std::filesystem::path& file);

}  // namespace eng
