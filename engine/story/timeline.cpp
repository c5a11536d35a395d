/*
 * Turns a timeline's JSON into tracks and clips, dropping a bad entry with an error while its
 * neighbours stay. Load walks the tracks, KindOf settles what each one is, and ReadClip fills and
 * checks its clips. They share a LoadContext whose path must point at the current entry before an
 * error is reported. A root that is not an object throws instead. Load is registered with the
 * asset store during static initialization.
 */
#include "engine/story/timeline.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/asset_store.h"
#include "engine/assets/template.h"
#include "engine/reflect/apply_fields.h"

namespace engine::story {

// Integers are tested first because is_number() holds for them too: 10 becomes an Int and 10.0 a
// Float. Lists and objects give no argument, like null.
Arg ArgFromJson(const Json& j) {
    if (j.is_boolean()) return Arg::Bool(j.get<bool>());
    if (j.is_number_integer()) return Arg::Int(JsonToInt(j));
    if (j.is_number()) return Arg::Float(JsonToFloat(j));
    if (j.is_string()) return Arg::String(j.get<std::string>());
    return Arg{};
}

namespace {

// The built-in names win over registered types. `kind` is written only when the result is true.
bool KindOf(const std::string& type, TrackKind& kind) {
    static const std::pair<const char*, TrackKind> kinds[] = {
        {"show", TrackKind::Show}, {"animation", TrackKind::Animation}, {"call", TrackKind::Call}, {"control", TrackKind::Control}};
    for (auto& [name, k] : kinds)
        if (type == name) {
            kind = k;
            return true;
        }
    const TypeInfo* info = Registry::Find(type);
    const TypeInfo* playable = Registry::Of<PlayableAsset>();
    // While PlayableAsset itself has no registry entry, any type that can create an asset passes;
    // the cast in ReadClip then turns away those that are not clips.
    if (info && info->createAsset && (!playable || info->IsA(playable))) {
        kind = TrackKind::Custom;
        return true;
    }
    return false;
}

// A value of the wrong type falls back without an error, so a start of "2" written as text reads
// as the fallback.
double Number(const Json& clip, const char* key, double fallback) {
    auto it = clip.find(key);
    return it != clip.end() && it->is_number() ? it->get<double>() : fallback;
}

// One clip of a track; false drops it (the reason is already reported).
bool ReadClip(TimelineTrack& track, const Json& j, TimelineClip& clip, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("a clip must be an object");
        return false;
    }
    // A call is a moment, so start and end are equal: a time of 3 gives 3 and 3, and still counts
    // towards the default duration.
    if (track.kind == TrackKind::Call) {
        clip.start = clip.end = Number(j, "time", 0);
        clip.method = j.value("method", std::string());
        clip.typeName = j.value("type", std::string());
        clip.arg = ArgFromJson(j.value("arg", Json()));
        if (clip.method.empty()) {
            ctx.Error("a call clip names no method");
            return false;
        }
        // Without a type the method cannot be checked here, as the receiving components are known
        // only at playback. With one, the lookup also depends on whether the clip passes an
        // argument.
        if (!clip.typeName.empty()) {
            const TypeInfo* type = Registry::Find(clip.typeName);
            if (!type) {
                // The longer path need not be restored on these early returns, because Load sets
                // it again for each clip.
                ctx.path += "/type";
                ctx.Error("unknown component type '" + clip.typeName + "'");
                return false;
            }
            if (!type->FindMethod(clip.method, clip.arg.kind != ArgKind::None)) {
                ctx.path += "/method";
                ctx.Error("no method '" + clip.method + "' on " + clip.typeName);
                return false;
            }
        }
        return true;
    }
    clip.start = Number(j, "start", 0);
    // A clip without an end gets its start as the end, and the range [2, 2) contains no time.
    clip.end = Number(j, "end", clip.start);
    if (clip.end < clip.start) {
        ctx.Error("a clip ends before it starts");
        return false;
    }
    if (track.kind == TrackKind::Animation) clip.state = j.value("state", std::string());
    if (track.kind == TrackKind::Custom) {
        const TypeInfo* type = Registry::Find(track.typeName);
        // Each clip gets an asset of its own, so its fields are not shared with other clips of the
        // track.
        std::shared_ptr<DataAsset> made = type->createAsset();
        clip.asset = std::dynamic_pointer_cast<PlayableAsset>(made);
        if (!clip.asset) {
            ctx.Error("'" + track.typeName + "' is not a clip type");
            return false;
        }
        clip.asset->name = track.typeName;
        clip.asset->assetPath = ctx.file;
        std::string at = ctx.path;
        ctx.path = at + "/fields";
        ApplyFields(clip.asset.get(), *type, j.value("fields", Json::object()), ctx);
        ctx.path = at;
    }
    return true;
}

}  // namespace

std::shared_ptr<Timeline> Timeline::Load(const std::string& path) {
    Json doc = ReadDataJson(path);
    if (!doc.is_object()) throw std::runtime_error(path + ": a timeline must be a JSON object");
    auto timeline = std::make_shared<Timeline>();
    timeline->path = path;
    LoadContext ctx;
    ctx.file = path;
    double lastEnd = 0;
    const Json tracks = doc.contains("tracks") ? doc["tracks"] : Json::array();
    if (!tracks.is_array()) {
        ctx.path = "/tracks";
        ctx.Error("the tracks must be a list");
    }
    for (std::size_t t = 0; tracks.is_array() && t < tracks.size(); ++t) {
        const Json& tj = tracks[t];
        std::string at = "/tracks/" + std::to_string(t);
        ctx.path = at;
        if (!tj.is_object()) {
            ctx.Error("a track must be an object");
            continue;
        }
        TimelineTrack track;
        // value() throws when a key is present with another type. Catching it here costs this one
        // track, not the whole file.
        try {
            track.typeName = tj.value("type", std::string());
            track.bind = tj.value("bind", std::string());
        } catch (const Json::exception& e) {
            ctx.Error(std::string("a track's type and bind must be texts: ") + e.what());
            continue;
        }
        if (!KindOf(track.typeName, track.kind)) {
            ctx.path = at + "/type";
            ctx.Error("unknown track type '" + track.typeName + "'");
            continue;
        }
        const Json clips = tj.contains("clips") ? tj["clips"] : Json::array();
        if (!clips.is_array()) {
            ctx.path = at + "/clips";
            ctx.Error("the clips must be a list");
        }
        for (std::size_t c = 0; clips.is_array() && c < clips.size(); ++c) {
            ctx.path = at + "/clips/" + std::to_string(c);
            TimelineClip clip;
            try {
                if (!ReadClip(track, clips[c], clip, ctx)) continue;
            } catch (const Json::exception& e) {
                ctx.Error(std::string("a clip field has the wrong type: ") + e.what());
                continue;
            }
            // Only clips that were kept count; a dropped one does not lengthen the timeline.
            lastEnd = std::max(lastEnd, clip.end);
            track.clips.push_back(std::move(clip));
        }
        timeline->tracks.push_back(std::move(track));
    }
    if (doc.contains("duration") && !doc["duration"].is_number()) {
        ctx.path = "/duration";
        ctx.Error("the duration must be a number of seconds; the last clip's end is used");
    }
    // Clips ending at 3 and 5 give 5 when no duration is written. A written duration wins even if
    // it is shorter than the clips, and a negative one becomes 0.
    timeline->duration = std::max(0.0, Number(doc, "duration", lastEnd));
    return timeline;
}

namespace {
[[maybe_unused]] const bool registered = [] {
    AssetStore::RegisterLoader<Timeline>(Timeline::Load);
    return true;
}();
}  // namespace

}  // namespace engine::story
