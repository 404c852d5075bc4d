// bench-lib: m3platform
// One scroll step of a list of 10 000 items in a view of 8 rows: a small step moves the rows it has,
// a jump hands every row a new item. Rows are a quad and a record, as a friend row without its pictures.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/ui/List.h"

using namespace platform;

namespace {

class Row : public ItemRenderer {
  public:
    Row() { addChild(std::make_unique<Quad>(500, 60)); }
    std::string id;

  protected:
    void commitData() override { id = data().is_object() ? data().value("userId", "") : ""; }
};

std::unique_ptr<List> makeList(int items) {
    auto list = std::make_unique<List>(550, 8 * 60);
    list->setItemRendererFactory([] { return std::make_unique<Row>(); });
    std::vector<nlohmann::json> v;
    v.reserve(size_t(items));
    for (int i = 0; i < items; ++i) v.push_back({{"userId", "vk" + std::to_string(i)}});
    list->setDataProvider(std::make_shared<ListCollection>(std::move(v)));
    return list;
}

void BM_ListSmallStep(benchmark::State& state) {
    auto list = makeList(10000);
    float y = 0;
    for (auto _ : state) {
        y = y > list->maxVerticalScrollPosition() ? 0 : y + 7;
        list->setVerticalScrollPosition(y);
    }
    benchmark::DoNotOptimize(list->renderers().size());
}
BENCHMARK(BM_ListSmallStep);

void BM_ListJump(benchmark::State& state) {
    auto list = makeList(10000);
    float y = 0;
    for (auto _ : state) {
        y = y > list->maxVerticalScrollPosition() - 5000 ? 0 : y + 4999;
        list->setVerticalScrollPosition(y);
    }
    benchmark::DoNotOptimize(list->renderers().size());
}
BENCHMARK(BM_ListJump);

}  // namespace
