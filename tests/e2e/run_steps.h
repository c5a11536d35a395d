#pragma once
// The harness of the end-to-end runs: a fresh game on the shipped data in a temporary persistent
// folder, stepped headless with the fixed delta, driven by input scripts and by input entries the
// run writes itself. Every wait has a frame budget; a wait that runs out reports the stage, the
// frame and the last log lines.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace e2e {

class GameRun {
public:
    void Begin(const std::filesystem::path& persistent, unsigned seed = 1);
    // Seeds the shared random source again from the level road's seed and a level's place in the
    // road (0 for the first), so that level's map does not hang on every draw the scenes and
    // fights before it made.
    void Reseed(unsigned level = 0) const;
    // The level road's own seed (the run's seed unless set; $MIMIC_E2E_SEED sets both).
    void RoadSeed(unsigned seed);
    void End();

    // Steps frames until `done` holds (checked before each frame); false, with a test failure
    // naming the stage, when `budget` frames pass first.
    bool Until(const std::string& stage, int budget, const std::function<bool()>& done);
    // Steps `count` frames.
    void Frames(int count);
    // Starts assets/inputscripts/e2e/<name>.json (frames counted from now).
    void Play(const std::string& name);
    bool Playing() const;
    // Writes one input entry for the next frame: the Move value (zero rests it), the attack button.
    void Steer(engine::Vec2 move, bool attack = false);
    void Press(const std::string& action, bool down);

    // One decision of a fight to outlast, written as input: away from the living monsters
    // (nearer and stronger ones weigh more) and from walls, circling `center`; a swing at a
    // monster upon the hero, a dash from one close by.
    void Kite(engine::Vec2 center);
    // One step of a walk straight at `target`, written as input; rests the stick once there.
    void WalkTo(engine::Vec2 target);
    // One step toward the nearest living monster along the floor cells of a generated level
    // (breadth first over the floor without walls); no attack, so the monster has its way.
    void Hunt();
    // Answers the panel a fight opens (the level-up cards: the selected one); false with none open.
    bool AnswerPanels();

    // What the run reads to decide.
    std::string Scene() const;                  // the active scene's name
    bool Active(const std::string& name) const;  // an active object of that name or path exists
    bool Showing() const;                        // a cut-scene plays
    int ActiveChildren(const std::string& path) const;  // of the active object at that path
    bool Talking(const std::string& object) const;  // that object's dialogue graph runs
    engine::GameObject* Hero() const;            // the object tagged "Player", or none
    std::string TopPanel() const;                // the top panel's type name, "" with none open
    int Quest(const std::string& name) const;    // the held quest's state, -1 when not held
    int Money() const;
    int frame() const { return frame_; }
    // Counts frames that another driver stepped (the level driver steps its own).
    void Stepped(int frames) { frame_ += frames; }

    // A screenshot of what the last frame drew, into the run's shot folder (printed).
    void Shot(const std::string& name);
    // Fails the test for every error line logged so far.
    void ExpectNoErrorLine() const;
    // The last log lines, for failure messages.
    std::string Tail(int lines = 20) const;

private:
    std::unique_ptr<engine::LogCapture> log_;
    std::filesystem::path shots_;
    unsigned seed_ = 8;
    unsigned road_ = 8;
    int frame_ = 0;
    bool attackHeld_ = false;
    bool submitHeld_ = false;
    int huntHp_ = -1;         // the hero's health when Hunt last saw it change
    int huntHurtAt_ = 0;      // and the frame it did
    int huntAwayUntil_ = 0;   // Hunt steps away from a monster that hugs without hurting until then
    engine::Vec2 kiteAt_{};   // where Kite last saw the hero make headway
    int kiteSince_ = 0;       // and when
    engine::Vec2 kiteSide_{}; // the way a pinned hero slips out
    int kiteSlipUntil_ = 0;
};

}  // namespace e2e
