/*
 * Builds a tree of volume groups from JSON and turns the decibel volumes along a group's chain of
 * parents into one linear gain. The mixer owns its groups; each group points back to it for the
 * decibel range and up to its parent. Exposed parameter names map to groups, so volumes can be set
 * and read by name. The asset store can load a whole mixer or, from a path with '#', a single
 * group.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/assets/asset_store.h"
#include "engine/assets/template.h"

namespace engine {

// An amplitude ratio: 0 dB gives 1, -20 dB gives 0.1 and 20 dB gives 10.
float DecibelsToGain(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

void AudioMixerGroup::setVolume(float decibels) {
    // std::clamp would let NaN through and it would spread into the gain of this group and those
    // below it, so the old volume is kept.
    if (std::isnan(decibels)) return;
    volume_ = mixer_ ? mixer_->ClampDecibels(decibels) : decibels;
}

float AudioMixerGroup::Gain() const {
    float gain = 1;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) {
        // The bottom of the range means silence, not a small gain: with a lowest of -80, a group
        // at -80 gives 0 instead of 0.0001. A silent parent silences its whole subtree. Otherwise
        // gains multiply, so -20 under a parent at -20 gives 0.01.
        if (g->mixer_ && g->volume_ <= g->mixer_->minDecibels()) return 0;
        gain *= DecibelsToGain(g->volume_);
    }
    return gain;
}

float AudioMixer::ClampDecibels(float decibels) const { return std::clamp(decibels, minDb_, maxDb_); }

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const Json& data, const std::string& name) {
    auto fail = [&](const std::string& what) { return std::runtime_error("mixer " + name + ": " + what); };
    auto mixer = std::make_shared<AudioMixer>();
    mixer->name_ = name;
    if (data.contains("range")) {
        const Json& r = data["range"];
        // std::clamp needs its bounds in order; equal bounds are refused too.
        if (!r.is_array() || r.size() != 2 || !r[0].is_number() || !r[1].is_number() || r[0] >= r[1])
            throw fail("range must be [lowest, highest] decibels");
        mixer->minDb_ = JsonToFloat(r[0]);
        mixer->maxDb_ = JsonToFloat(r[1]);
    }
    if (!data.contains("groups") || !data["groups"].is_array()) throw fail("no list of groups");
    for (const Json& g : data["groups"]) {
        auto group = std::make_unique<AudioMixerGroup>();
        // Must be set before setVolume below, which clamps only when the group has a mixer. The
        // range is read before the groups for the same reason.
        group->mixer_ = mixer.get();
        group->name_ = g.value("name", std::string());
        if (group->name_.empty()) throw fail("a group has no name");
        if (mixer->FindGroup(group->name_)) throw fail("two groups named " + group->name_);
        if (std::string parent = g.value("parent", std::string()); !parent.empty()) {
            // The group joins groups_ only at the end of this pass, so it can name neither itself
            // nor a later group as parent. That rules out cycles, and the walk in Gain ends.
            group->parent_ = mixer->FindGroup(parent);
            if (!group->parent_) throw fail("group " + group->name_ + " names an unknown (or later) parent " + parent);
        }
        group->setVolume(FloatOr(g, "volume", 0.0f));
        if (std::string exposed = g.value("exposed", std::string()); !exposed.empty()) {
            if (mixer->exposed_.count(exposed)) throw fail("parameter " + exposed + " is exposed twice");
            // The raw pointer stays valid as groups_ grows, because only the unique_ptr moves, not
            // the group.
            mixer->exposed_[exposed] = group.get();
        }
        mixer->groups_.push_back(std::move(group));
    }
    return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::Load(const std::string& path) {
    // Kept outside the try because its errors already name the path; those from FromJson name only
    // the mixer.
    Json data = ReadDataJson(path);
    try {
        return FromJson(data, std::filesystem::path(path).stem().string());
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end() || std::isnan(decibels)) return false;
    // The value is clamped on the way in: with a highest of 20, setting 50 returns true and
    // GetFloat then reads 20.
    it->second->setVolume(decibels);
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    decibels = it->second->volume();
    return true;
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
    std::vector<std::string> names;
    for (auto& [n, g] : exposed_) names.push_back(n);
    return names;
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& groupName) const {
    for (auto& g : groups_)
        if (g->name_ == groupName) return g.get();
    return nullptr;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::Group(const std::shared_ptr<AudioMixer>& mixer, const std::string& groupName) {
    AudioMixerGroup* g = mixer ? mixer->FindGroup(groupName) : nullptr;
    // Points at the group but shares ownership of the mixer, so holding just the group keeps the
    // mixer, and with it the group's parents, alive.
    return g ? std::shared_ptr<AudioMixerGroup>(mixer, g) : nullptr;
}

namespace {
std::shared_ptr<AudioMixerGroup> LoadGroup(const std::string& path) {
    auto hash = path.find('#');
    if (hash == std::string::npos) throw std::runtime_error("mixer group path " + path + " has no #group");
    // Going through the store lets groups of one path share a mixer while it is cached, so a
    // volume set there reaches them all. For example, mixers/main.json#Music loads
    // mixers/main.json and looks up Music.
    auto mixer = AssetStore::Load<AudioMixer>(path.substr(0, hash));
    if (!mixer) throw std::runtime_error("cannot load the mixer of " + path);
    auto group = AudioMixer::Group(mixer, path.substr(hash + 1));
    if (!group) throw std::runtime_error("mixer " + mixer->name() + " has no group '" + path.substr(hash + 1) + "'");
    return group;
}

[[maybe_unused]] const bool registered = [] {
    AssetStore::RegisterLoader<AudioMixer>([](const std::string& p) { return AudioMixer::Load(p); });
    AssetStore::RegisterLoader<AudioMixerGroup>(LoadGroup);
    return true;
}();
}  // namespace

}  // namespace engine
