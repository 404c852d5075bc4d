/*
 * Shows words of praise one at a time in the middle of the screen, each with a sound. showText
 * appends a text to the shared _stack, showNext plays the front one when no tween is running, and
 * destroyPromo removes it and calls showNext again, which drives the queue. The stack, the running
 * tween _tw and the sound counters are shared by the texts, so a text must check that the tween is
 * its own before stopping it.
 */
#include "logicGame/view/animations/PromotionText.h"

#include <algorithm>
#include <string>

#include "AppLog.h"
#include "Dimansion.h"
#include "UI/OverlayRoot.h"
#include "UI/elements/ProportionTextField.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "managers/Sounds.h"
#include "platform/tween/Juggler.h"

namespace {

// A row's position here is also its slot in _counters, found through slotOf; the idx value itself
// is not used as a position.
constexpr std::array<PromotionText::Look, 4> LOOKS = {{
    {PromotionText::NICE_ONE, 60, 80, 1, "promotion_text_0", Sounds::SOUND_NICE_ONE},
    {PromotionText::BRILLIANT, 54, 70, 2, "promotion_text_1", Sounds::SOUND_BRILLIANT},
    {PromotionText::MAGNIFICENT, 60, 80, 3, "promotion_text_2", Sounds::SOUND_MAGNIFICENT},
    {PromotionText::CHEST_ON_FIELD, 44, 60, 4, "promotion_text_10", Sounds::SOUND_CHEST_IS_ON_THE_FIELD},
}};
constexpr int VARIANTS = 3;

// An unknown idx gives the table's size, one past the last slot, which look() turns into null.
size_t slotOf(int idx) {
    for (size_t k = 0; k < LOOKS.size(); ++k)
        if (LOOKS[k].idx == idx) return k;
    return LOOKS.size();
}

}  // namespace

const PromotionText::Look* PromotionText::look(int idx) {
    const size_t k = slotOf(idx);
    return k < LOOKS.size() ? &LOOKS[k] : nullptr;
}

// 3, 6 and 9 give the three praises, and so do 18 and 27 the last one; 12 gives -1, on which say()
// stays silent.
int PromotionText::indexForCount(int count) {
    if (count == 3) return NICE_ONE;
    if (count == 6) return BRILLIANT;
    if (count >= 9 && count % 9 == 0) return MAGNIFICENT;
    return -1;
}

void PromotionText::say(int count) {
    const int idx = indexForCount(count);
    if (idx >= 0) showText(idx);
}

void PromotionText::showText(int idx) {
    if (!look(idx)) {
        AppLog::tr("[PromotionText] showText :: no praise", idx);
        return;
    }
    // A praise already waiting or showing is not queued twice. An entry whose text has gone does
    // not count.
    if (std::any_of(_stack.begin(), _stack.end(), [idx](const Entry& e) { return e.idx == idx && e.text; }))
        return;
    platform::DisplayObjectContainer* root = OverlayRoot::get();
    if (!root) {
        AppLog::tr("[PromotionText] showText :: no root view for", idx);
        return;
    }
    auto* text = root->addChild(std::make_unique<PromotionText>(idx));
    _stack.push_back({idx, text});
    showNext();
}

// The idx must have a row in LOOKS, as it is dereferenced unchecked; showText tests it first.
PromotionText::PromotionText(int idx) : _idx(idx) {
    setTouchable(false);
    const Look& l = *look(idx);
    const int w = Dimansion::width(), h = Dimansion::height();
    // Sized in screen pixels from the screen's own width and height, not in design pixels.
    const float boxW = float(w - 20);
    // The box follows the screen's width and the font its height: at 480 by 800 both keep the
    // table's values, and at 960 wide the box is twice as high.
    const float boxH = float(l.boxHeight) * float(w) / 480.f;
    auto field = std::make_unique<ProportionTextField>(
        0, 0, Language::getString(l.key), Fonts::getbookmanFont(unsigned(l.fontNumber)), 0, 0xffffff);
    field->setBoxSize(boxW, boxH);
    field->setFontSize(float(l.fontSize) * float(h) / 800.f);
    field->setAutoScale(true);
    field->setHAlign(platform::HAlign::Center);
    field->setVAlign(platform::VAlign::Center);
    _word = addChild(std::move(field));
    setPivot(boxW / 2, boxH / 2);
    setPosition(float(w >> 1), float(h >> 1));
    setScale(0);
    setVisible(false);
}

bool PromotionText::tweenRunning() {
    // A tween whose text went with its parent ends without calling back: it no longer holds the queue.
    return _tw && !_tw->finished();
}

void PromotionText::showNext() {
    // Texts that left with their parent (the root view at the end of the run) are dropped.
    std::erase_if(_stack, [](const Entry& e) { return !e.text; });
    if (_stack.empty() || tweenRunning()) return;
    // The entry stays at the front while it plays, so showText still sees it as a duplicate;
    // destroyPromo takes it out.
    _stack.front().text->play();
}

void PromotionText::play() {
    platform::Juggler* clock = platform::Juggler::global();
    // Without a clock the text is dropped and destroyPromo goes on to the next, so the queue
    // empties instead of stalling.
    if (!clock) {
        destroyPromo();
        return;
    }
    setVisible(true);
    _tw = clock->tween(this, APPEAR_TIME, platform::Transitions::easeIn);
    _tw->scaleTo(1).animate(platform::Tween::Property::Y, y() - float(Dimansion::propValue(APPEAR_RISE)));
    // The second tween is made only when the first ends, so y() is read then and the further rise
    // starts from the height already reached.
    _tw->onComplete = [this, clock] {
        _tw = clock->tween(this, DISAPPEAR_TIME, platform::Transitions::easeIn);
        _tw->animate(platform::Tween::Property::Y, y() - float(Dimansion::propValue(DISAPPEAR_RISE)))
            .fadeTo(0);
        _tw->onComplete = [this] { destroyPromo(); };
    };
    const Look& l = *look(_idx);
    int& variant = _counters[slotOf(_idx)];
    Sounds::playEffect(std::string(l.sound) + std::to_string(variant), true);
    // Each praise keeps its own count, so its sound suffix runs 0, 1, 2, 0 however the praises are
    // mixed.
    variant = (variant + 1) % VARIANTS;
}

void PromotionText::destroyPromo() {
    // A waiting text may be ended while another plays; the other's tween must stay.
    if (_tw && _tw->target() == this) {
        if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(_tw.get());
        _tw.reset();
    }
    // The entry goes before showNext() looks at the queue, or this text could be taken as the next
    // to play.
    std::erase_if(_stack, [this](const Entry& e) { return e.text.get() == this; });
    dispose();
    showNext();
}

std::vector<int> PromotionText::queued() {
    std::vector<int> out;
    for (const auto& e : _stack)
        if (e.text) out.push_back(e.idx);
    return out;
}

void PromotionText::reset() {
    // The queue is emptied before the texts are disposed of. dispose() is used rather than
    // destroyPromo(), which would start the next text in the middle of the clearing.
    auto stack = std::move(_stack);
    _stack.clear();
    for (auto& e : stack)
        if (auto* t = e.text.get()) t->dispose();
    if (_tw)
        if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(_tw.get());
    _tw.reset();
    _counters.fill(0);
}
