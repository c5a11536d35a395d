#pragma once
// A timeline (timelines/<Name>.json): a duration and tracks of clips, each track bound by name to
// an object of the player's bindings. Clips cover [start, end) in seconds.
//   {"duration": 6,
//    "tracks": [
//      {"type": "show", "bind": "Elder", "clips": [{"start": 0, "end": 4}]},
//      {"type": "animation", "bind": "Elder", "clips": [{"start": 1, "end": 3, "state": "Walk"}]},
//      {"type": "call", "bind": "Elder", "clips": [{"time": 2, "method": "Say"},
//                                                  {"time": 3, "type": "Door", "method": "Open", "arg": 1}]},
//      {"type": "control", "bind": "Talk", "clips": [{"start": 4, "end": 5}]},
//      {"type": "<a registered PlayableAsset>", "clips": [{"start": 0, "end": 1, "fields": {...}}]}]}
// show: the bound object is active inside a clip and inactive outside; animation: the bound
// object's animator plays `state` as the playhead enters the clip; call: a method by name (on the
// component of `type`, else on every component that has it) once the playhead reaches `time`;
// control: the bound object's time-control targets hear the clip's start, its local time and its stop.
// Unknown track types, clip types, component types or methods are reported with the file and
// JSON path, and the entry is dropped.
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/arg.h"
#include "engine/reflect/json.h"
#include "engine/story/playable.h"

namespace engine::story {

enum class TrackKind { Show, Animation, Call, Control, Custom };

struct TimelineClip {
    double start = 0;
    double end = 0;
    std::string state;                     // animation
    std::string typeName;                  // call: component type, empty for every component
    std::string method;                    // call
    Arg arg;                               // call
    std::shared_ptr<PlayableAsset> asset;  // custom
};

struct TimelineTrack {
    TrackKind kind = TrackKind::Show;
    std::string typeName;  // as written
    std::string bind;      // a binding name; empty binds nothing
    std::vector<TimelineClip> clips;
};

struct Timeline {
    std::string path;
    double duration = 0;
    std::vector<TimelineTrack> tracks;

    // Reads a timeline file; throws when it is not JSON or not an object.
    static std::shared_ptr<Timeline> Load(const std::string& path);
};

// A JSON constant (true/false, number, text) as a call argument; null or absent gives none.
Arg ArgFromJson(const Json& j);

}  // namespace engine::story
