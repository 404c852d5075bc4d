/*
 * Holds a board cell as a list of layer codes, from which its flags, layer kinds and rules are
 * derived. Breaking a layer or adding one edits the list, derives everything again and then sends
 * an event, so listeners see the finished state. The dispatcher, the spread counters and the wave
 * number are static and shared by the cells; initStatic has to run before cells are built, or
 * their events are dropped and no layer becomes due.
 */
#include "logicGame/data/elements/CellData.h"

#include <algorithm>

#include "managers/Settings.h"

void CellData::initStatic() {
    _dispatcher = std::make_unique<Dispatcher>();
    _counterGenObj.clear();
    for (const auto& c : StaticData::GEN_COUNTERS) _counterGenObj.push_back({c.code, c.start});
    // The wave number only goes up, even between plays, so a wave stored by an earlier break does
    // not match a new one.
    ++_wave;
}

void CellData::destroyStatic() {
    _dispatcher.reset();
    _counterGenObj.clear();
    ++_wave;
}

// Starts a new wave, after which a cell that broke in the last one can break again.
void CellData::reset() {
    ++_wave;
}

// Ends a turn for the counters. A rule with step 2 whose layer has just spread goes to 0, then to
// 1 and 2 on turns without a spread, and is due again at 2.
void CellData::resetGenerateCounters(std::span<const int> spreadCodes) {
    for (auto& c : _counterGenObj) {
        const bool spread = std::find(spreadCodes.begin(), spreadCodes.end(), c.code) != spreadCodes.end();
        c.value = spread ? 0 : c.value + 1;
    }
}

CellData::SpreadCounter* CellData::findCounter(int code) {
    for (auto& c : _counterGenObj)
        if (c.code == code) return &c;
    return nullptr;
}

int CellData::generateCounter(int code) {
    const SpreadCounter* c = findCounter(code);
    return c ? c->value : -1;
}

CellData::CellData(int id, int row, int column, std::vector<int> layers)
    : _id(id), _coordI(row), _coordJ(column), _propertiesSets(std::move(layers)) {
    const bool startsEmpty = hasProperty(StaticData::CELL_EMPTY);
    _fixedSpeackType = startsEmpty ? StaticData::START_SPECK_EMPTY : StaticData::START_SPECK_RANDOM;
    // A layer SPEAK_MAIN + 3 fixes start code 3. It overrides the empty marker, and of several
    // such layers the last in the list wins.
    for (int code : _propertiesSets)
        if (code > StaticData::SPEAK_MAIN && code <= StaticData::SPEAK_MAIN_LAST)
            _fixedSpeackType = code - StaticData::SPEAK_MAIN;
    deriveFlagsAndRules();
    send(CellEvent::Change::Built);
}

// Must follow every change of _propertiesSets. It rebuilds the flags, kinds and rules from
// nothing, so iterators and pointers into _ruleUse do not survive it.
void CellData::deriveFlagsAndRules() {
    _flags = Settings::propertyMask(_propertiesSets);
    // A layer that fills the cell (oil, a generator) outweighs staples or ice under it: the cell
    // holds no piece to lock and takes none until that layer breaks. Were it taken for a cell that
    // holds its piece, falls would bring pieces into a cell the refill generator counts as dead.
    if (_flags & StaticData::PB_STOPPER_NO_SPECK) _flags &= ~StaticData::PB_STOPPER_WITH_SPECK;
    _layerKinds = 0;
    _ruleUse.clear();
    for (int code : _propertiesSets) {
        switch (code) {
            case StaticData::NO_CELL:
                _layerKinds |= HOLE;
                break;
            case StaticData::CELL_STAPLES:
                _layerKinds |= STAPLES;
                break;
            case StaticData::CELL_TILE:
            case StaticData::CELL_TILE_IRON:
                _layerKinds |= TILE;
                break;
            case StaticData::CELL_TILE_GEN:
                _layerKinds |= TILE_GENERATOR | GENERATOR_MACHINE;
                break;
            case StaticData::CELL_ICE_GEN:
            case StaticData::CELL_OIL_GEN:
                _layerKinds |= GENERATOR_MACHINE;
                break;
            case StaticData::CELL_EARTH:
            case StaticData::CELL_GOLD:
            case StaticData::CELL_PLATINUM:
                _layerKinds |= GROUND;
                break;
            default:
                break;
        }
        const auto records = StaticData::rules(code);
        if (records.empty()) continue;
        // A code listed twice owns its rules once.
        if (std::any_of(_ruleUse.begin(), _ruleUse.end(), [code](const RuleData& r) { return r.id == code; }))
            continue;
        for (const auto& record : records) {
            RuleData rule(code);
            rule.addRule(record);
            _ruleUse.push_back(rule);
        }
    }
    // Highest code first: the highest layer with a rule of a kind is the one that acts.
    std::stable_sort(_ruleUse.begin(), _ruleUse.end(),
                     [](const RuleData& a, const RuleData& b) { return a.id > b.id; });
}

void CellData::send(CellEvent::Change change, int explodedCode) const {
    if (!_dispatcher) return;
    _dispatcher->dispatch(_id, CellEvent{_id, change, explodedCode});
}

bool CellData::hasProperty(int code) const {
    return std::find(_propertiesSets.begin(), _propertiesSets.end(), code) != _propertiesSets.end();
}

// Gives the first match in list order, not the highest code, and -1 when no layer has a two-digit
// code.
int CellData::firstLayersType() const {
    for (int code : _propertiesSets)
        if (code >= 10 && code <= 99) return code;
    return -1;
}

int CellData::thirdLayerType() const {
    for (int code : _propertiesSets)
        if (code >= 100 && code <= 999) return code;
    return -1;
}

// Breaks at most one layer per wave: the highest one with a Bang rule. A second hit in the same
// wave returns false, so a stack of layers needs several waves.
bool CellData::explodeCell() {
    if (brokenInThisWave()) return false;
    auto rule = std::find_if(_ruleUse.begin(), _ruleUse.end(),
                             [](const RuleData& r) { return r.kind == RuleData::Kind::Bang; });
    if (rule == _ruleUse.end() || rule->thing == -1) return false;
    // The code is copied because deriveFlagsAndRules rebuilds _ruleUse, which leaves the iterator
    // invalid before the event is sent.
    const int broken = rule->id;
    Settings::updateSets(_propertiesSets, broken, rule->thing);
    _brokenWave = _wave;
    deriveFlagsAndRules();
    send(CellEvent::Change::ExplodeCell, broken);
    return true;
}

// Only the highest layer with a Generator rule is asked. The counter is read and not reset, so
// several cells of one code can be due in the same turn.
int CellData::generateNewCellType() const {
    auto rule = std::find_if(_ruleUse.begin(), _ruleUse.end(),
                             [](const RuleData& r) { return r.kind == RuleData::Kind::Generator; });
    if (rule == _ruleUse.end()) return -1;
    const SpreadCounter* counter = findCounter(rule->thing);
    return counter && counter->value >= rule->step ? rule->thing : -1;
}

void CellData::setNewCellType(int code) {
    // The -1 stands where explodeCell passes the broken code: here no layer is being broken, only
    // a new one set.
    Settings::updateSets(_propertiesSets, -1, code);
    deriveFlagsAndRules();
    send(CellEvent::Change::SetNewCellType);
}

// Only the two ids are marked as gone; the layers stay and no event is sent.
void CellData::destroy() {
    _id = -1;
    speckId = -1;
}
