#pragma once
// Input scripts drive headless runs and tests: a list of entries, each applied in the input phase
// of the frame it names (counted from the script's start, the first frame being 1; entries of one
// frame apply in file order, so a press and a release in one frame give both phases).
//   {"events": [
//     {"frame": 10, "action": "Move", "value": [1, 0]},       // as if a control bound to it moved
//     {"frame": 40, "action": "Move", "value": null},         // rests it (0 does the same)
//     {"frame": 12, "action": "Attack", "value": 1},
//     {"frame": 20, "control": "<Keyboard>/downArrow", "value": 1},   // a device control
//     {"frame": 30, "pointer": "down", "position": [480, 270], "id": 0},  // pixels from top-left
//     {"frame": 31, "pointer": "up", "position": [480, 270], "id": 0}]}
// A bare list of entries is read the same way. Pointer ids: -1 is the mouse (the default).
// With "screen": [960, 540] beside "events", positions are pixels of a screen of that size and are
// scaled to the screen the script plays on.
#include <string>

#include "engine/reflect/json.h"

namespace engine::input {

class InputScript {
public:
    // Reads a script file (a path under the data folder, or an absolute path) and starts it.
    static bool PlayFile(const std::string& path);
    static bool Play(const Json& doc, const std::string& what = "input script");
    static void Stop();
    static bool playing();
    // Loop side: applies the entries due this frame.
    static void Tick();
};

}  // namespace engine::input
