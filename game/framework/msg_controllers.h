#pragma once
// Scene components that let designers wire bus keys to event lists without code.
#include <string>

#include "engine/core/component.h"
#include "engine/reflect/event_list.h"
#include "game/framework/msg_key.h"

namespace MsgFramework {

class MsgBaseController : public engine::Component {
public:
    MsgTopic msgTopic = MsgTopic::Player;
    MsgEvent msgEvent = MsgEvent::HpChg;
    std::string suffKey;

protected:
    void Awake() override;
    MsgKey _msgKey;
};

// Fires its event list whenever its key is invoked on the real-number bus.
class MsgListenController : public MsgBaseController {
public:
    bool startRun = true;
    engine::EventList action;
    void Listen();
    void Remove();
    void Action(float value);

protected:
    void Start() override;
    void OnDestroy() override;
};

// Invokes its key on the real-number bus with 0.
class MsgSendController : public MsgBaseController {
public:
    void SendMsg();
};

}  // namespace MsgFramework
