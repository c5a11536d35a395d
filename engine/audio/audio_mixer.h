#pragma once
// The audio mixer: a tree of groups, each with a level in decibels, and parameters exposed by name
// that set a group's level. Mixers are data files, loaded as assets and shared, so their levels are
// process-wide state:
//   assets/audio/mixer.json:
//   {"range": [-80, 20],
//    "groups": [{"name": "Master", "volume": 0},
//               {"name": "BGM", "parent": "Master", "volume": 0, "exposed": "BGM"}, ...]}
// A mixer's path is "audio/mixer.json"; one of its groups is "audio/mixer.json#BGM".
// Levels are kept inside the range; a level at its bottom is silence. Main thread only: the
// gains are read there, also when the voices are handed to a sound device's thread.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/json.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixer* audioMixer() const { return mixer_; }
    AudioMixerGroup* parent() const { return parent_; }
    float volume() const { return volume_; }  // decibels
    void setVolume(float decibels);
    // Linear gain of this group and every group above it.
    float Gain() const;

private:
    friend class AudioMixer;
    std::string name_;
    AudioMixer* mixer_ = nullptr;
    AudioMixerGroup* parent_ = nullptr;
    float volume_ = 0;
};

class AudioMixer {
public:
    // Builds a mixer from its data; throws naming the mixer when a group is malformed.
    static std::shared_ptr<AudioMixer> FromJson(const Json& data, const std::string& name);
    // Reads "audio/<name>.json" under the data folder; throws naming the file when it cannot.
    static std::shared_ptr<AudioMixer> Load(const std::string& path);

    const std::string& name() const { return name_; }
    float minDecibels() const { return minDb_; }
    float maxDecibels() const { return maxDb_; }
    // The level kept inside the mixer's range.
    float ClampDecibels(float decibels) const;

    // Exposed parameters by name. SetFloat clamps to the range; false (nothing changed) for an
    // unknown name or a value that is not a number.
    bool SetFloat(const std::string& parameter, float decibels);
    bool GetFloat(const std::string& parameter, float& decibels) const;
    std::vector<std::string> ExposedParameters() const;

    AudioMixerGroup* FindGroup(const std::string& groupName) const;
    // The group kept alive together with its mixer (what a source's output field holds).
    static std::shared_ptr<AudioMixerGroup> Group(const std::shared_ptr<AudioMixer>& mixer, const std::string& groupName);
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

private:
    std::string name_;
    float minDb_ = -80, maxDb_ = 20;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, AudioMixerGroup*> exposed_;
};

// Decibels to a linear gain: 10^(dB/20).
float DecibelsToGain(float decibels);

}  // namespace engine
