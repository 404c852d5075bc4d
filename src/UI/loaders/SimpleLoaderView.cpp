/*
 * Keeps a list of distinct keys and one loader whose life follows it: show builds the loader when
 * there is none, and hide destroys it with the last key. The overlay root owns the loader, so the
 * code here fetches the borrowed pointer anew for each use.
 */
#include "UI/loaders/SimpleLoaderView.h"

#include <algorithm>

#include "AppLog.h"
#include "Dimansion.h"
#include "UI/OverlayRoot.h"
#include "UI/loaders/LoaderAnimation.h"

bool SimpleLoaderView::isShown() {
    return spinner() != nullptr;
}

void SimpleLoaderView::show(const std::string& key) {
    if (std::find(_keys.begin(), _keys.end(), key) != _keys.end()) return;
    _keys.push_back(key);
    if (spinner()) return;
    platform::DisplayObjectContainer* root = OverlayRoot::get();
    // The key stays held without a root, so isShown can be false while keys is not empty; the next
    // new key tries again.
    if (!root) {
        AppLog::tr("[SimpleLoaderView] show", key, ":: no root to cover");
        return;
    }
    _spinner =
        root->addChild(std::make_unique<LoaderAnimation>(Dimansion::width(), Dimansion::height(), 0, true));
}

void SimpleLoaderView::hide(const std::string& key) {
    auto it = std::find(_keys.begin(), _keys.end(), key);
    if (it == _keys.end()) return;
    _keys.erase(it);
    if (!_keys.empty()) return;
    if (LoaderAnimation* s = spinner()) s->destroyAnimation();
    _spinner.reset();
}

void SimpleLoaderView::updateViewStatic() {
    if (LoaderAnimation* s = spinner()) s->updateView();
}

void SimpleLoaderView::reset() {
    _keys.clear();
    if (LoaderAnimation* s = spinner()) s->destroyAnimation();
    _spinner.reset();
}
