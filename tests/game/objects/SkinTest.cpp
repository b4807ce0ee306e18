/*
 * Checks that balls and pins take their look from the skin catalogue at the stored player choice,
 * and that a pin can change it later. The fixture fills a catalogue of three ball and three pin
 * materials, and the test stores the choices before the first frame, when the objects pick up
 * their skins. Results are compared by texture path, for mesh and sprite renderers alike.
 */
#include <gtest/gtest.h>

#include "economy/SpriteManager.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/BowlingBall.h"
#include "game/objects/ObjectScene.h"
#include "game/objects/Pin.h"
#include "persistence/PrefInfo.h"

namespace kegloop::testing {
namespace {

class SkinTest : public ::testing::Test {
protected:
    ObjectScene s;
    SpriteManager* skins = nullptr;

    // The skin index is also the last digit of the texture name, so a wrong index or a mix-up of
    // the ball and pin lists shows in the path.
    void SetUp() override {
        skins = s.scene.CreateNode("Skins")->AddComponent<SpriteManager>();
        for (int i = 0; i < 3; ++i) {
            engine::Material m;
            m.texture = engine::ArtRef("art/game/ball_skin_0" + std::to_string(i) + ".svg");
            skins->ballMaterials.push_back(m);
            m.texture = engine::ArtRef("art/game/pin_skin_0" + std::to_string(i) + ".svg");
            skins->pinMaterial.push_back(m);
        }
    }
    static std::string Texture(engine::MeshRenderer* r) { return r->sharedMaterial(0)->texture.Path(); }
};

TEST_F(SkinTest, BallsAndPinsWearThePlayersSkinsFromTheCatalogue) {
    // The two choices differ on purpose: a ball reading the pin's setting, or the reverse, would
    // get the wrong number.
    PrefInfo::Set(PrefKey::CurrentBall, 2);
    PrefInfo::Set(PrefKey::CurrentPin, 1);
    Node* ball = s.Ball("Ball", {0, 0}, 0);
    auto* ballMesh = ball->AddComponent<engine::MeshRenderer>();
    ball->AddComponent<BowlingBall>();
    Node* pinNode = s.Box("Pin", {2, 0}, {0.4f, 1.1f}, "Pin", 1, 0);
    pinNode->AddComponent<engine::PolygonCollider2D>();
    Node* spritePinNode = s.Box("Sprite pin", {3, 0}, {0.4f, 1.1f}, "Pin", 1, 0);
    auto* sprite = spritePinNode->AddComponent<engine::SpriteRenderer>();
    auto* pinMesh = pinNode->AddComponent<engine::MeshRenderer>();
    Pin* pin = pinNode->AddComponent<Pin>();
    spritePinNode->AddComponent<Pin>();
    s.Frame();
    EXPECT_EQ(Texture(ballMesh), "art/game/ball_skin_02.svg");
    EXPECT_EQ(Texture(pinMesh), "art/game/pin_skin_01.svg");
    EXPECT_EQ(sprite->sprite.Path(), "art/game/pin_skin_01.svg");
    // Renderers of one skin share its material.
    EXPECT_EQ(pinMesh->sharedMaterial(0), skins->PinMaterial(1));

    // No frame is stepped after this call, so the new material must be in place when it returns.
    pin->ChangeSkin(0);
    EXPECT_EQ(Texture(pinMesh), "art/game/pin_skin_00.svg");
    engine::Log::Capture log;
    // The catalogue holds indices 0 to 2, so 7 is out of range and skin 0 from the call above must
    // remain.
    pin->ChangeSkin(7);   // no such skin: logged, the look stays
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(Texture(pinMesh), "art/game/pin_skin_00.svg");
}

}  // namespace
}  // namespace kegloop::testing
