#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logicGame/data/GameData.h"
#include "logicGame/data/elements/SpeckData.h"
#include "logicGame/event/SpeckEvent.h"
#include "logicGame/view/IFieldPanel.h"
#include "logicGame/view/ViewFixture.h"
#include "logicGame/view/elements/VSpeck.h"
#include "platform/display/MovieClip.h"
#include "support/Pictures.h"

// The level screen with the panels the pieces fly to: task items by target id, the chest icon, the
// moves counter, and the moves it was given.
class PieceHost : public TestLevelHost {
  public:
    explicit PieceHost(platform::TestDriver& driver) : TestLevelHost(driver) {
        moves = screen->addChild(std::make_unique<platform::DisplayObjectContainer>());
        moves->setPosition(500, 20);
        counter = moves->addChild(std::make_unique<platform::DisplayObjectContainer>());
        counter->setPosition(30, 10);
    }
    std::optional<platform::Point> getItemCoords(int targetId) override {
        auto it = items.find(targetId);
        return it == items.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<platform::Point> getChestCoords() override { return chest; }
    void updateChestCount() override { ++chestCounts; }
    platform::DisplayObjectContainer* movesPanel() override { return moves; }
    platform::DisplayObject* getMovesDO() override { return counter; }
    void addMoves(int n) override { added.push_back(n); }

    std::map<int, platform::Point> items;
    std::optional<platform::Point> chest;
    int chestCounts = 0;
    platform::DisplayObjectContainer* moves;
    platform::DisplayObjectContainer* counter;
    std::vector<int> added;
};

// The board view's part that the pieces and effects use: the board on the stage at (20, 40) with its
// layer of cells and pieces at (15, 15), and a plain container for each cell (none for a hole). Piece
// views are the tests' own to add.
class TestField : public IFieldPanel {
  public:
    TestField(platform::Stage& stage, GameData& model) : _model(&model) {
        install(this);
        view = stage.addChild(std::make_unique<platform::DisplayObjectContainer>());
        view->setName("field");
        view->setPosition(20, 40);
        layer = view->addChild(std::make_unique<platform::DisplayObjectContainer>());
        layer->setPosition(15, 15);
        for (int i = 0; i < model.rows(); ++i)
            for (int j = 0; j < model.cols(); ++j) {
                platform::DisplayObjectContainer* cell = nullptr;
                if (!model.getCell(i, j)->isEmptyCell()) {
                    cell = layer->addChild(std::make_unique<platform::DisplayObjectContainer>());
                    cell->setPosition(float(j * 100), float(i * 100));
                }
                cells.push_back(cell);
            }
    }
    ~TestField() override {
        install(nullptr);
        view->dispose();
    }

    platform::DisplayObjectContainer& fieldView() override { return *view; }
    platform::DisplayObject* getCellByCoords(int i, int j) override {
        return _model->onBoard(i, j) ? cells[size_t(i * _model->cols() + j)] : nullptr;
    }
    platform::DisplayObject* getCellById(int n) override {
        return n >= 0 && size_t(n) < cells.size() ? cells[size_t(n)] : nullptr;
    }
    VSpeck* getSpeckById(int id) override {
        return id >= 0 && size_t(id) < pieces.size() ? pieces[size_t(id)] : nullptr;
    }
    GameData* modelDataGame() override { return _model; }
    platform::Point getCenterOfLayer() override { return {465, 465}; }
    std::optional<platform::Point> cellCentre(int i, int j) const override {
        if (!_model->onBoard(i, j)) return std::nullopt;
        return platform::Point{float(j * 100 + 50), float(i * 100 + 50)};
    }

    platform::DisplayObjectContainer* view;
    platform::DisplayObjectContainer* layer;
    std::vector<platform::DisplayObject*> cells;
    std::vector<VSpeck*> pieces;

  protected:
    GameData* _model;
};

// The same with a piece view for every piece of the model, new pieces included, each following its
// piece's events as the board view routes them.
class PieceField : public TestField {
  public:
    PieceField(platform::Stage& stage, GameData& model) : TestField(stage, model) {
        _added = model.logicEvents().add(LogicGameEvent::EVENT_SPECK_ADD,
                                         [this](const LogicGameEvent& e) { addPiece(e.data()); });
        for (int id = 0; id < model.lengthListSpeak(); ++id) addPiece(id);
    }
    ~PieceField() override {
        _routes.clear();
        _added.reset();
        for (VSpeck* p : pieces)
            if (p) p->destroySpeck();
    }

    VSpeck& piece(int id) { return *pieces[size_t(id)]; }
    // The piece standing on cell (i, j).
    VSpeck& at(int i, int j) { return piece(_model->getCell(i, j)->speckId); }

  private:
    void addPiece(int id) {
        SpeckData* speck = _model->speck(id);
        if (!speck) return;
        if (size_t(id) >= pieces.size()) pieces.resize(size_t(id) + 1, nullptr);
        pieces[size_t(id)] = layer->addChild(std::make_unique<VSpeck>(*speck));
        pieces[size_t(id)]->putOnPlacePromptly();
        if (SpeckData::Dispatcher* d = SpeckData::dispatcher())
            _routes.push_back(d->add(id, [this, id](const SpeckEvent& e) {
                if (VSpeck* p = getSpeckById(id)) p->onUpdate(e);
            }));
    }

    platform::Subscription _added;
    std::vector<platform::Subscription> _routes;
};

// A stage with a level host that has the panels, and small stand-ins for the pieces' pictures: plain
// squares for every texture and an atlas of CLIP_FRAMES frames for every clip, so that a clip at 24
// frames per second plays for CLIP_FRAMES / 24 s.
class PieceFixture : public ViewFixture {
  protected:
    static constexpr int CLIP_FRAMES = 4;

    void SetUp() override {
        ViewFixture::SetUp();
        // The panels' host in place of the plain one, whose clock leaves the global clock with it.
        d().juggler().remove(host->clock.get());
        host.reset();
        auto h = std::make_unique<PieceHost>(d());
        panels = h.get();
        host = std::move(h);
        writeBankOf("sounds_main", pieceSounds());
        MediaLoader::reset();
        Sounds::loadResource({});
        settle();
        loadPieceGraphics(withoutClips());
    }
    void TearDown() override {
        field.reset();
        board.reset();
        panels = nullptr;
        ViewFixture::TearDown();
    }

    static std::vector<std::string> pieceSounds() {
        std::vector<std::string> s = boardSounds();
        for (const char* n :
             {"BoomSquare1", "BoomSquare2", "PrismaticBombCreation2", "SquareBombCreation1",
              "LineBombCreation2", "PlasticBoxOut1", "RoughStoneOut2", "SquareLineBoom2", "SquareSquareBoom2",
              "CrossBoom1", "WagonOut2", "SendboxOut1", "LineBoom1", "BarrelOut2", "ChestChipOpened1"})
            s.push_back(n);
        return s;
    }

    static std::vector<std::string> clipNames() {
        return {"SpeckOut",     "SquareBoom1", "SquareBoom2", "SuperSquareBoom", "Sand",
                "Box",          "RoughStone",  "BarrelBoom",  "BombPulseAnim",   "LineBoom",
                "TrioLineBoom", "Line",        "TrioLine",    "CatLightnight",   "PrismaPrismaBoom"};
    }
    // Clips left out of the pictures, so that a test sees what an effect does without them.
    virtual std::vector<std::string> withoutClips() const { return {}; }
    void loadPieceGraphics(const std::vector<std::string>& without) {
        for (const std::string& clip : clipNames())
            if (std::find(without.begin(), without.end(), clip) == without.end())
                writeClipAtlas(clip, CLIP_FRAMES, 20, 40);
        bool done = false;
        Atlases::loadAllGraphics([&] { done = true; });
        for (int i = 0; i < 1000 && !done; ++i) settle();
        ASSERT_TRUE(done);
        for (int c = 1; c <= 6; ++c) {
            const std::string n = std::to_string(c);
            for (const char* kind : {"color_", "line_", "bomb_", "chest_", "bochka_", "cube_"})
                picture(std::string(kind) + n, 80, 80, 0x101010u * unsigned(c));
        }
        for (const char* t : {"rockets", "prism", "crude_brilliant", "trolley", "trolley_horisont",
                              "trolley_angle", "peschanik", "flash_star", "bochka_lightnigh"})
            picture(t, 40, 40);
        picture("chest_counter", 30, 30);
        picture("small_star_fill_icon", 24, 24);
    }
    // A board from a grid and its stand-in view.
    void build(std::string_view grid, nlohmann::json extra = nlohmann::json::object()) {
        field.reset();
        board.reset();
        board = std::make_unique<ViewBoard>(grid, 6, std::move(extra));
        field = std::make_unique<PieceField>(stage(), board->game());
    }
    GameData& game() { return board->game(); }
    SpeckData& speck(int i, int j) { return *game().speck(game().getCell(i, j)->speckId); }
    int number(int i, int j) { return board->number(i, j); }
    VSpeck& view(int i, int j) { return field->at(i, j); }
    // A mark on the centre of cell (i, j), where a piece view would stand.
    platform::DisplayObject* centreOf(int i, int j) {
        auto* m = field->layer->addChild(std::make_unique<platform::DisplayObjectContainer>());
        m->setPosition(float(j * 100 + 50), float(i * 100 + 50));
        return m;
    }

    // The texture a view's main image shows is the named picture.
    static bool shows(const platform::Image* img, const std::string& name) {
        return img && img->texture().sameBase(Atlases::getTexture(name));
    }
    // The clip of that name.
    static bool isClip(const platform::MovieClip* mc, const std::string& name) {
        auto ref = Atlases::getClip(name);
        return mc && ref && mc->texture().sameBase(ref->texture());
    }
    // Every child of a container of one type name.
    static std::vector<platform::DisplayObject*> childrenOf(const platform::DisplayObjectContainer& c,
                                                            const std::string& type) {
        std::vector<platform::DisplayObject*> out;
        for (int k = 0; k < c.numChildren(); ++k)
            if (type == c.childAt(k)->typeName()) out.push_back(c.childAt(k));
        return out;
    }

    PieceHost* panels = nullptr;
    std::unique_ptr<ViewBoard> board;
    std::unique_ptr<PieceField> field;
};
