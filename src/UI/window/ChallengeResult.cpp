#include "UI/window/ChallengeResult.h"

#include "managers/Language.h"

std::string ChallengeResult::titleText() const {
    return Language::getString("btn_challenge");
}

void ChallengeResult::handleClose() {
    StandInWindow::handleClose();
    params().call("onClose");
}
