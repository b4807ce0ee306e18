// The level catalog: every mode a chain linked by `next`, numbers above the count clamped.
#include <gtest/gtest.h>

#include "app/Controller.h"
#include "engine/core/Scene.h"
#include "game/levels/DataLoader.h"

using namespace kegloop;

TEST(DataLoader, EachModeIsAChainOfItsLevelCount) {
    engine::Scene scene;
    auto* loader = scene.CreateNode("Catalog")->AddComponent<DataLoader>();
    // The instance is set by adding the component, before Load is called.
    ASSERT_EQ(DataLoader::Instance, loader);
    auto& catalog = loader->Load();
    struct Case {
        GameMode mode;
        int count;
    } cases[] = {{GameMode::Normal, 200}, {GameMode::Challenge, 35}, {GameMode::Time, 45}, {GameMode::Limit, 30}};
    int total = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(GameModeName(c.mode));
        const Data& d = catalog[size_t(c.mode)];
        EXPECT_EQ(Controller::GetTotalLevel(c.mode), c.count);
        EXPECT_EQ(d.Count(), c.count);
        int visited = 0;
        // The running count doubles as the expected level number, so a gap, a repeat or a link
        // into another mode fails at the entry where it occurs.
        for (const LevelData* l = &d.Get(1); l; l = l->next) {
            ++visited;
            EXPECT_EQ(l->level, visited);
            EXPECT_EQ(l->mode, c.mode);
        }
        EXPECT_EQ(visited, c.count);
        // Addresses are compared, so clamping must return the same entry and not an equal copy:
        // for a count of 200, asking for 205 gives level 200.
        EXPECT_EQ(&d.Get(c.count), &d.Get(c.count + 5));
        EXPECT_EQ(d.Get(c.count + 5).level, c.count);
        EXPECT_EQ(d.Get(c.count).next, nullptr);
        EXPECT_EQ(d.Get(1).next, &d.Get(2));
        total += d.Count();
    }
    // 200 + 35 + 45 + 30.
    EXPECT_EQ(total, 310);
    // A second Load hands back the same catalog, so pointers to its levels stay valid.
    EXPECT_EQ(&loader->Load(), &catalog);
    EXPECT_EQ(&loader->Load()[0].Get(7), &catalog[0].Get(7));
}

TEST(DataLoader, CatalogOutlivesItsLoaderAndIsNotRebuilt) {
    const LevelData* seven = nullptr;
    {
        engine::Scene scene;
        // The pointer is taken inside a scene that ends with this block; the check below needs the
        // entry to live outside that scene.
        seven = &scene.CreateNode("Catalog")->AddComponent<DataLoader>()->Load()[1].Get(7);
    }
    engine::Scene again;
    auto* loader = again.CreateNode("Catalog")->AddComponent<DataLoader>();
    EXPECT_EQ(&loader->Load()[1].Get(7), seven);
    EXPECT_EQ(seven->next->level, 8);
}

TEST(LevelData, EqualityIgnoresNext) {
    LevelData a(5, GameMode::Time), b(5, GameMode::Time), c(5, GameMode::Limit);
    // Now a and b differ in their link alone.
    b.next = &a;
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c));
    EXPECT_EQ(LevelData(), LevelData::None());
    EXPECT_EQ(LevelData::None().level, 0);
}
