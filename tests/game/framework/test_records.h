/*
 * Supplies a nested record with non-trivial defaults, so tests can tell a kept default from a
 * value that was read, and compare whole records with ==.
 */
#pragma once
// A record with one field of every kind the saved files use.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/framework/record_json.h"

namespace testrecords {

enum class Mood : int { Calm = 0, Angry = 2 };
// Value 1 is a gap between the two moods, so a plain range check from 0 to 2 would wrongly accept
// it.
constexpr bool IsRecordEnumValue(Mood m) { return m == Mood::Calm || m == Mood::Angry; }

struct Inner {
    std::string label = "inner";
    int count = 1;
    bool operator==(const Inner&) const = default;
};
MIMIC_RECORD(Inner, label, count)

struct Sample {
    int number = 7;
    float ratio = 0.5f;
    bool flag = true;
    std::string text = "default";
    Mood mood = Mood::Calm;
    engine::Vec3 offset{1, 2, 3};
    std::vector<int> numbers{1, 2};
    std::vector<Inner> inners;
    Inner inner;
    bool operator==(const Sample&) const = default;
};
MIMIC_RECORD(Sample, number, ratio, flag, text, mood, offset, numbers, inners, inner)

}  // namespace testrecords
