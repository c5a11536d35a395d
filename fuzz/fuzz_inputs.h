#pragma once
// What each fuzz target does with one input, shared with the regression test that replays the
// inputs kept under tests/data/fuzz/<target>/. None may crash, hang or leak on any input; bad input
// is reported through the log like any other bad file.
#include <string_view>

namespace fuzzing {

// Every saved record type reads the text; whatever reads is written and must read back the same.
void ReadEveryRecord(std::string_view text);
// The text as a scene file (its objects built into a fresh scene) or a template (copied into it),
// then two frames run and drawn. Needs a data folder, a headless renderer and the input actions.
void BuildSceneOrTemplate(std::string_view text);
// A text table: parsed, every entry's key and text within the input.
void ParseTable(std::string_view text);
// An input script: read, then played over frames against the loaded input actions.
void PlayInputScript(std::string_view text);
// The store's settings file: read; every value kept must be one its field can hold.
void ReadStoreSettings(std::string_view text);

}  // namespace fuzzing
