#pragma once
// The saved variant switch: a set of alternative objects of which at most one is shown, chosen by
// an index kept as a world flag in the save record, and the component that writes that index.
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/core/component.h"
#include "engine/routine/routine.h"

// A key asset: its name is the world flag's key; `descript` describes each variant index.
class ShowObjectKey : public engine::DataAsset {
public:
    std::vector<std::string> descript;
    std::string key() const { return name; }
};

// Shows the variant whose index the world flag holds (variant 0 when there is no flag).
class ShowObj : public engine::Component {
public:
    std::shared_ptr<ShowObjectKey> key;
    bool LevelNamePrefix = true;
    std::vector<std::string> indexDes;
    std::vector<engine::Ref<engine::GameObject>> objects;

    // The world flag's key for this object.
    std::string FlagKey() const;
    // The variant a stored flag selects: a whole decimal int within the list, or none.
    static std::optional<int> ParseIndex(const std::string& text, int count);

protected:
    void Start() override;

private:
    engine::Routine ShowAfterDelay();
};

// Writes the variant index under its key (and saves slot 0 at once), on the hero's touch or by call.
class ChgObjShowIndex : public engine::Component {
public:
    bool isTouch = false;
    bool keyIsSelf = false;
    std::shared_ptr<ShowObjectKey> key;
    std::string index;
    std::vector<std::string> indexDes;

    void chgValue();
    void chgValue(std::string i_index);

protected:
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void Touched(engine::GameObject* other);
};
