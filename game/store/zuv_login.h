#pragma once
// Looks up the player's store account when it first starts and logs in when there is none. The
// results are only logged. The credentials come from the store settings, never from scene data.
#include <string>

#include "engine/core/component.h"
#include "engine/routine/routine.h"

class ZuvLogin : public engine::Component {
public:
    std::string clientId;
    std::string clientToken;

    void Init();
    // Each runs across frames until its SDK call completes, at most the settings' wait.
    void CheckLogin();
    void Login();

protected:
    void Start() override;

private:
    engine::Routine CheckLoginRoutine();
    engine::Routine LoginRoutine();
};
