/*
 * Hands the component's start to ZuvAdUtil::Init and registers it without reflected methods.
 */
#include "game/store/zuv_ad_init_controller.h"

#include "engine/reflect/registry.h"
#include "game/store/zuv_ad_util.h"

void ZuvAdInitController::Start() { ZuvAdUtil::Init(); }

MIMIC_REGISTER(ZuvAdInitController) {}
