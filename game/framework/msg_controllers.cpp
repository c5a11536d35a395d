/*
 * Connects scene objects over MsgCore<float>: a sender reaches the listeners whose topic, event
 * and suffix build the same key. Awake builds that key once, so it must run before Listen, Remove
 * or SendMsg, and later changes to the three fields do not reach it.
 */
#include "game/framework/msg_controllers.h"

#include "engine/reflect/registry.h"
#include "game/framework/msg_core.h"

namespace MsgFramework {

void MsgBaseController::Awake() { _msgKey = MsgKey::Build(msgTopic, msgEvent, suffKey); }

void MsgListenController::Start() {
    if (startRun) Listen();
}
void MsgListenController::OnDestroy() { Remove(); }
// The bus tells handlers apart by object and method, so a second Listen adds nothing and Remove
// must name the same method.
void MsgListenController::Listen() { MsgCore<float>::Listen(_msgKey, this, &MsgListenController::Action); }
void MsgListenController::Remove() { MsgCore<float>::Remove(_msgKey, this, &MsgListenController::Action); }
// The number sent is dropped; the event list is invoked without it.
void MsgListenController::Action(float) { action.Invoke(); }

void MsgSendController::SendMsg() { MsgCore<float>::Invoke(_msgKey, 0.0f); }

MIMIC_REGISTER(MsgBaseController) {
    type.field("msgTopic", &MsgBaseController::msgTopic)
        .field("msgEvent", &MsgBaseController::msgEvent)
        .field("suffKey", &MsgBaseController::suffKey);
}
MIMIC_REGISTER(MsgListenController) {
    type.base<MsgBaseController>()
        .field("startRun", &MsgListenController::startRun)
        .field("action", &MsgListenController::action)
        .method("Listen", &MsgListenController::Listen)
        .method("Remove", &MsgListenController::Remove)
        .method("Action", &MsgListenController::Action);
}
MIMIC_REGISTER(MsgSendController) { type.base<MsgBaseController>().method("SendMsg", &MsgSendController::SendMsg); }

}  // namespace MsgFramework
