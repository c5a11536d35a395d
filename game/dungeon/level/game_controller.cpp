#include "game/dungeon/level/game_controller.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "engine/tween/shortcuts.h"
#include "game/dungeon/generator/map_generator.h"
#include "game/dungeon/level/level_controller.h"
#include "game/dungeon/level/scene_handler.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/msg_core.h"

using LevelLoad::SceneHandler;

namespace {
// The build log in the current language: the table "Level" holds each step's name under the name
// the data gives it, and the two endings of a line; a text the table lacks is written as given.
std::string LevelText(const std::string& key, const std::string& given) {
    std::string text = LanguageManager::instance().getText("Level", key);
    return text.empty() ? given : text;
}
}  // namespace

void GameController::Start() {
    StartRoutine(Chain());
    MsgFramework::MsgCore<int>::Listen(MsgFramework::MsgTopic::MapLoad, MsgFramework::MsgEvent::ShowCover, this, &GameController::ShowCover);
    listening_ = true;
}

void GameController::OnDestroy() {
    // The flag is set only in Start, so an object destroyed before Start ran does not remove a
    // listener it never added.
    if (listening_) MsgFramework::MsgCore<int>::Remove(MsgFramework::MsgTopic::MapLoad, MsgFramework::MsgEvent::ShowCover, this, &GameController::ShowCover);
}

engine::Routine GameController::Chain() {
    float completed = 0;
    co_await engine::NextFrame{};
    const float total = static_cast<float>(generators.size());
    for (std::size_t i = 0; i < generators.size(); ++i) {
        engine::GameObject* o = generators[i].get();
        MapGenerator* step = o ? o->GetComponent<MapGenerator>() : nullptr;
        if (!step) continue;
        const std::string name = step->getName();
        const std::string shownName = LevelText(name, name);
        AddLog(shownName + LevelText("Generating", " 生成中…………"));
        co_await engine::NextFrame{};
        // A failing step is reported and passed over: the level select waits for the progress to
        // reach 1, so the chain must always get there.
        try {
            if (generators[i]) step->Generator();
        } catch (const std::exception& e) {
            engine::Log::Error("GameController on " + gameObject()->path() + ": the step \"" + name + "\" failed: " +
                               e.what());
        } catch (...) {
            engine::Log::Error("GameController on " + gameObject()->path() + ": the step \"" + name + "\" failed");
        }
        AddLog(shownName + LevelText("Generated", " 生成完毕。"));
        completed += 1;
        SceneHandler::instance().Progress = completed / total;
        co_await engine::NextFrame{};
    }
    SceneHandler::instance().Progress = 1;
    // Loaded through the level select, the select lifts the cover once it has gone; a level loaded
    // on its own (straight from the command line, a test) lifts it itself.
    if (!engine::GameObject::FindObjectOfType<LevelController>(true)) ShowCover(0);
    co_await engine::WaitForSeconds{1};
}

void GameController::AddLog(std::string text) { StartRoutine(AppendLater(std::move(text))); }

engine::Routine GameController::AppendLater(std::string text) {
    co_await engine::NextFrame{};
    // Appends to what the label holds by now; the line is dropped if the label has gone.
    if (textLog) textLog->setText(textLog->getText() + "\n" + text);
}

// The message's value is ignored; the parameter is there to fit MsgCore<int>.
void GameController::ShowCover(int) {
    if (!generatorCoverImage) {
        engine::Log::Warning("GameController on " + gameObject()->path() + ": no cover to fade");
        if (textLog) textLog->gameObject()->SetActive(false);
        return;
    }
    StartRoutine(FadeCover());
}

engine::Routine GameController::FadeCover() {
    generatorCoverImage->setEnabled(true);
    generatorCoverImage->color = engine::Color::Black();
    if (textLog) textLog->gameObject()->SetActive(false);
    co_await engine::WaitForSeconds{1};
    // The image may be destroyed during the second of full black.
    if (!generatorCoverImage) co_return;
    engine::Ref<engine::ui::Image> image = generatorCoverImage;
    // The callback holds its own reference to the image and not this, so it does not depend on the
    // controller still existing when the tween ends.
    engine::tween::FadeTo(image.get(), 0, 2).OnComplete([image] {
        if (image) image->setEnabled(false);
    });
}

MIMIC_REGISTER(GameController) {
    type.field("generators", &GameController::generators)
        .field("generatorCoverImage", &GameController::generatorCoverImage)
        .field("textLog", &GameController::textLog)
        .method("AddLog", &GameController::AddLog)
        .method("ShowCover", &GameController::ShowCover);
}
