// Materials marked shared: one per name for the run, clones included.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

// Checks that renderers naming the same shared material end up with one object, while an unshared
// slot gets a separate one per clone. The template is set up under an inactive holder and cloned
// into two active parents, and one frame runs before the pointers are compared. The last part
// checks the message for a shared material without a name.
TEST(SharedMaterial, RenderersThatNameOneDrawWithTheSameOneClonesIncluded) {
    Scene scene;
    scene.MakeCurrent();
    Node* holder = scene.CreateNode("Templates");
    holder->SetActive(false);
    Node* a = scene.CreateNode("A", holder);
    auto* ra = a->AddComponent<MeshRenderer>();
    Material& m = ra->material(0);
    m.name = "test scrolling arrows";
    m.shared = true;
    m.textureScale = {1, 3};
    ra->material(1).name = "own";   // not shared: stays this renderer's
    Node* b = scene.Instantiate(a, scene.CreateNode("Level"));
    Node* c = scene.Instantiate(a, scene.CreateNode("Level 2"));
    scene.Frame(1.0 / 60);
    auto* rb = b->GetComponent<MeshRenderer>();
    auto* rc = c->GetComponent<MeshRenderer>();
    EXPECT_EQ(rb->sharedMaterial(0), rc->sharedMaterial(0));
    EXPECT_EQ(rb->sharedMaterial(0), Material::Shared("test scrolling arrows"));
    EXPECT_EQ(rb->sharedMaterial(0)->textureScale, (Vec2{1, 3}));
    EXPECT_NE(rb->sharedMaterial(1), rc->sharedMaterial(1));
    // Written through one clone and read through the other: equal values alone would not prove
    // that they share an object.
    rb->sharedMaterial(0)->textureOffset = {0, -0.5f};
    EXPECT_EQ(rc->sharedMaterial(0)->textureOffset, (Vec2{0, -0.5f}));

    Log::Capture log;
    Node* d = scene.CreateNode("Nameless");
    d->SetActive(false);
    auto* rd = d->AddComponent<MeshRenderer>();
    rd->material(0).shared = true;
    // Activation is what brings the message, so the flag is set while the node is still off and
    // the log capture is already open.
    d->SetActive(true);
    EXPECT_TRUE(log.Contains("has no name"));
}
