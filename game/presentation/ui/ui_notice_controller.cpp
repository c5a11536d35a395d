/*
 * Looks a text path up through LanguageManager and opens the notice panel with the result.
 */
#include "game/presentation/ui/ui_notice_controller.h"

#include "engine/reflect/registry.h"
#include "game/framework/Localization/language_manager.h"
#include "game/presentation/ui/ui_manager.h"

void UINoticeController::Notice() { Notice(text); }

void UINoticeController::Notice(const std::string& textPath) {
    // The parameter travels as std::any, which matches on exact type, so it is wrapped as the
    // std::string that UINotice asks for.
    UIManager::instance().Open(UIType::NoticePanel, std::string(LanguageManager::instance().getTextByFullPath(textPath)));
}

MIMIC_REGISTER(UINoticeController) {
    type.field("text", &UINoticeController::text)
        .method("Notice", static_cast<void (UINoticeController::*)()>(&UINoticeController::Notice))
        .method("Notice", static_cast<void (UINoticeController::*)(const std::string&)>(&UINoticeController::Notice));
}
