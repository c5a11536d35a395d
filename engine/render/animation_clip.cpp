/*
 * Builds sprite clips from a controller's JSON, finds clips by name or hash, and works out which
 * frame a clip shows at a given time. Load fills each clip and passes its events through
 * SetEvents, while AddEvent inserts single ones later; both keep the list sorted by time, the
 * order in which the animator fires it. Clip searches are linear and the first match wins. A
 * static initializer registers Load with the asset store.
 */
#include "engine/render/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/assets/asset_store.h"
#include "engine/assets/template.h"

namespace engine {

void AnimationClip::AddEvent(const AnimationEvent& e) {
    // Needs events_ already sorted. With times 0.1, 0.2, 0.2, a new event at 0.2 lands at index 3,
    // behind its equals.
    auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(at, e);
}

void AnimationClip::SetEvents(std::vector<AnimationEvent> events) {
    events_ = std::move(events);
    std::stable_sort(events_.begin(), events_.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

std::shared_ptr<Sprite> AnimationClip::SpriteAt(float time) const {
    if (frames.empty()) return nullptr;
    float len = length();
    // A frame rate of zero or less also gives length 0; returning here keeps fmod from dividing by
    // zero.
    if (len <= 0) return frames.front();
    if (loop) {
        time = std::fmod(time, len);
        // fmod keeps the sign of its dividend, so -0.25 in a one-second loop becomes 0.75.
        if (time < 0) time += len;
    }
    auto index = static_cast<long>(std::floor(time * frameRate));
    // Four frames at 8 fps last 0.5 seconds; at exactly 0.5 the index is 4 and is pulled back to
    // 3. Negative times without a loop show frame 0.
    index = std::clamp(index, 0L, static_cast<long>(frames.size()) - 1);
    return frames[static_cast<std::size_t>(index)];
}

std::shared_ptr<AnimationClip> RuntimeAnimatorController::FindClip(const std::string& clipName) const {
    for (auto& c : animationClips)
        if (c->name == clipName) return c;
    return nullptr;
}

std::shared_ptr<AnimationClip> RuntimeAnimatorController::FindClipByHash(int hash) const {
    for (auto& c : animationClips)
        if (StringToHash(c->name) == hash) return c;
    return nullptr;
}

std::shared_ptr<AnimationClip> RuntimeAnimatorController::DefaultClip() const {
    // A default name that matches no clip falls through to the first clip.
    if (!defaultClip.empty())
        if (auto c = FindClip(defaultClip)) return c;
    return animationClips.empty() ? nullptr : animationClips.front();
}

std::shared_ptr<RuntimeAnimatorController> RuntimeAnimatorController::Load(const std::string& path) {
    Json j = ReadDataJson(path);
    auto ctrl = std::make_shared<RuntimeAnimatorController>();
    auto slash = path.find_last_of('/');
    std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
    ctrl->name = file.substr(0, file.rfind('.'));
    for (const Json& cj : j.value("clips", Json::array())) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = cj.value("name", std::string());
        try {
            std::string sheet = cj.value("sheet", std::string());
            for (const Json& f : cj.value("frames", Json::array())) {
                std::string frame = f.get<std::string>();
                // A frame containing '#' is already a full sprite path; otherwise "hero_idle_0" on
                // sheet "hero" becomes "sprites/hero.json#hero_idle_0".
                std::string spritePath = frame.find('#') != std::string::npos ? frame : "sprites/" + sheet + ".json#" + frame;
                auto sprite = AssetStore::Load<Sprite>(spritePath);
                if (!sprite) throw std::runtime_error("no sprite " + spritePath);
                clip->frames.push_back(std::move(sprite));
            }
            clip->frameRate = FloatOr(cj, "fps", 12.0f);
            clip->loop = cj.value("loop", true);
            clip->next = cj.value("next", std::string());
            std::vector<AnimationEvent> events;
            for (const Json& ej : cj.value("events", Json::array()))
                events.push_back({ej.value("time", 0.0f), ej.value("function", std::string()), ej.value("intParameter", 0),
                                  FloatOr(ej, "floatParameter", 0.0f), ej.value("stringParameter", std::string())});
            clip->SetEvents(std::move(events));
        } catch (const std::exception& e) {
            // One broken clip aborts the whole load. The name is read before the try block so that
            // it is known here.
            throw std::runtime_error(path + ": clip '" + clip->name + "': " + e.what());
        }
        ctrl->animationClips.push_back(std::move(clip));
    }
    ctrl->defaultClip = j.value("defaultClip", std::string());
    if (j.contains("triggers"))
        for (auto& [k, v] : j["triggers"].items()) ctrl->triggers[k] = v.get<std::string>();
    return ctrl;
}

int StringToHash(const std::string& name) {
    std::uint32_t h = 2166136261u;
    // Unsigned char keeps bytes above 127 from being sign-extended, and the unsigned product wraps
    // modulo 2^32 instead of overflowing.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

namespace {
[[maybe_unused]] const bool registered = [] {
    AssetStore::RegisterLoader<RuntimeAnimatorController>(RuntimeAnimatorController::Load);
    return true;
}();
}  // namespace

}  // namespace engine
