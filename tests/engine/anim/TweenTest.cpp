// Tweens and paths: where a node is along a path, easing and loops, orientation, and
// tweens that end with their node.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// The closest the node came to `p` over the frames run.
struct Track {
    // Holds one entry per frame run, in frame order; the position before the first frame is not in
    // it.
    std::vector<Vec3> seen;
    // Scans the recorded positions, not the stretches between them, so the result can be up to
    // half a frame's travel larger than the true distance to the route. With nothing recorded it
    // returns 1e9, which fails an upper-bound check instead of passing it.
    float Closest(Vec3 p) const {
        float best = 1e9f;
        for (Vec3 s : seen) best = std::min(best, Vec3::Distance(s, p));
        return best;
    }
};

}  // namespace

TEST(PathTest, CurvesPassThroughTheirPointsAndClosedOnesReturnToTheFirst) {
    std::vector<Vec3> pts = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
        for (bool closed : {false, true}) {
            Path path(pts, type, closed);
            // Gives each pair of type and closed its own number in a failure message, since closed
            // adds only 0 or 1 to an even value.
            SCOPED_TRACE(int(type) * 2 + closed);
            for (int s = 0; s < path.SegmentCount(); ++s) {
                EXPECT_LT(Vec3::Distance(path.SegmentPoint(s, 0), pts[size_t(s)]), 1e-5f);
                // The modulo matters for the closing segment: with four points, segment 3 ends at
                // index (3 + 1) % 4 = 0, the first point. On an open path the end index stays
                // below the size and the modulo changes nothing.
                EXPECT_LT(Vec3::Distance(path.SegmentPoint(s, 1), pts[(size_t(s) + 1) % pts.size()]), 1e-5f);
            }
            EXPECT_LT(Vec3::Distance(path.Evaluate(0), pts[0]), 1e-4f);
            EXPECT_LT(Vec3::Distance(path.Evaluate(1), closed ? pts[0] : pts.back()), 1e-4f);
        }
    }
    // The three sides of the open path are 4 + 3 + 4 = 11; closing it adds the left side of 3 and
    // makes 14.
    EXPECT_FLOAT_EQ(Path(pts, PathType::Linear, false).Length(), 11);
    EXPECT_FLOAT_EQ(Path(pts, PathType::Linear, true).Length(), 14);
    // A curve through all four corners cannot be shorter than the straight outline of 14, so the
    // factor only leaves room for a measured length that falls a little short.
    EXPECT_GT(Path(pts, PathType::CatmullRom, true).Length(), 14 * 0.9f);
    // Even speed: half the length of the open square is the corner (4, 3) minus 1.5.
    Vec3 half = Path(pts, PathType::Linear, false).Evaluate(0.5f);
    EXPECT_NEAR(half.x, 4, 1e-4f);
    EXPECT_NEAR(half.y, 1.5f, 1e-4f);
}

TEST(PathTest, DegeneratePathsStayPut) {
    // With no points there is nothing to index or wrap around, and the result must be the zero
    // vector.
    EXPECT_EQ(Path({}, PathType::CatmullRom, true).Evaluate(0.5f), Vec3{});
    Path one({{2, 3}}, PathType::CatmullRom, true);
    EXPECT_EQ(one.Evaluate(0.7f), (Vec3{2, 3}));
    // Two equal points make a path of length zero. Turning a fraction into a distance must not
    // divide by that length: a NaN would fail the equality below.
    Path same({{1, 1}, {1, 1}}, PathType::Linear, false);
    EXPECT_EQ(same.Evaluate(0.5f), (Vec3{1, 1}));
}

TEST(TweenTest, ClosedCatmullRomTweenVisitsEveryPointAndComesBack) {
    Scene scene;
    Node* n = scene.CreateNode("mover");
    std::vector<Vec3> pts = {{0, 0}, {3, 1}, {2, 4}, {-1, 3}};
    bool completed = false;
    TweenDef timing;
    timing.duration = 2;
    timing.onComplete = [&] { completed = true; };
    // The node starts at the origin, which is also pts[0], so there is no jump on the first frame.
    // Two seconds at 60 frames per second are exactly the 120 frames run below, so the last one
    // must both land on the end and report completion.
    Tween::MovePath(*n, {.points = pts, .type = PathType::CatmullRom, .closed = true}, timing);
    Track track;
    for (int i = 0; i < 120; ++i) {
        scene.RunFrames(1);
        track.seen.push_back(n->position());
    }
    // A frame moves the node about length / 120 units: it passes each point within that.
    float step = Path(pts, PathType::CatmullRom, true).Length() / 120;
    // Neighbouring samples are about one step apart along the curve, so the nearest one should be
    // about half a step from a point at worst. The first point is matched by the end of the lap,
    // as recording starts after the first move.
    for (Vec3 p : pts) EXPECT_LT(track.Closest(p), step) << p.x << "," << p.y;
    EXPECT_LT(Vec3::Distance(n->position(), pts[0]), 1e-3f);
    EXPECT_TRUE(completed);
}

TEST(TweenTest, EasingLoopsAndYoyoShapeTheMotion) {
    Scene scene;
    struct Case {
        Ease ease;
        int loops;
        LoopType loopType;
        // Every case lasts one second per lap, so 60 frames are one lap: 75 frames are 1.25 laps,
        // and 6015 are 100 laps and a quarter, which gives x = 2.5 on a path 10 long.
        int frames;
        float x;
    } cases[] = {
        {Ease::Linear, 1, LoopType::Restart, 15, 2.5f},
        {Ease::InQuad, 1, LoopType::Restart, 30, 2.5f},
        {Ease::OutQuad, 1, LoopType::Restart, 30, 7.5f},
        {Ease::Linear, 3, LoopType::Restart, 75, 2.5f},  // second lap, a quarter in
        {Ease::Linear, 3, LoopType::Yoyo, 75, 7.5f},     // on its way back
        {Ease::Linear, 2, LoopType::Yoyo, 200, 0},       // ended where it began
        {Ease::Linear, -1, LoopType::Restart, 6015, 2.5f},
    };
    for (const Case& c : cases) {
        Node* n = scene.CreateNode("n");
        TweenDef d;
        d.duration = 1;
        // At half time InQuad has covered 0.5 * 0.5 = 0.25 of the way and OutQuad 0.75, hence 2.5
        // and 7.5 after 30 frames.
        d.ease = c.ease;
        d.loops = c.loops;
        d.loopType = c.loopType;
        Tween::MovePath(*n, {.points = {{0, 0}, {10, 0}}}, d);
        scene.RunFrames(c.frames);
        // In the linear cases a frame moves the node 10 / 60, about 0.17, so this tolerance
        // absorbs rounding but not a tween that is one frame early or late.
        EXPECT_NEAR(n->position().x, c.x, 0.02f) << EaseName(c.ease) << " loops " << c.loops << " frames " << c.frames;
        Destroy(n);
        // A destroy takes effect at the end of a frame, so this frame clears the node, and with it
        // the endless tween, before the next case.
        scene.RunFrames(1);
    }
}

TEST(TweenTest, LookAheadTurnsTheNodeAlongThePath) {
    Scene scene;
    Node* n = scene.CreateNode("n");
    TweenDef d;
    d.duration = 4;
    // The path is 10 long and takes 4 seconds, or 2.5 units a second. After 60 frames the node is
    // halfway up the first leg, facing +y (90 degrees); after 180 it is halfway along the second,
    // facing -x (180 degrees). The small look-ahead keeps the point it faces on the same leg.
    Tween::MovePath(*n, {.points = {{0, 0}, {0, 5}, {-5, 5}}, .lookAhead = true, .lookAheadAmount = 0.001f}, d);
    scene.RunFrames(60);
    EXPECT_NEAR(n->rotation(), 90, 0.5f);
    scene.RunFrames(120);
    EXPECT_NEAR(n->rotation(), 180, 0.5f);
    // The tween ends at frame 240 and this reaches 280. At the end no path is left ahead to give a
    // direction, so the last one must be kept.
    scene.RunFrames(100);  // ended: keeps facing along the last stretch
    EXPECT_NEAR(n->rotation(), 180, 0.5f);
}

TEST(TweenTest, KillPauseAndCompleteControlARunningTween) {
    Scene scene;
    Node* n = scene.CreateNode("n");
    int completions = 0;
    TweenDef d;
    d.duration = 1;
    d.onComplete = [&] { ++completions; };
    TweenId id = Tween::Move(*n, {10, 0, 0}, d);
    scene.RunFrames(30);
    Tween::Pause(id);
    scene.RunFrames(30);
    // Half of the one-second move was done before the pause; had the next 30 frames counted, x
    // would be 10.
    EXPECT_NEAR(n->position().x, 5, 0.01f);
    EXPECT_TRUE(Tween::IsActive(id));
    EXPECT_FALSE(Tween::IsPlaying(id));
    Tween::Play(id);
    // The second argument asks for completion: the node jumps to its target and onComplete runs
    // inside this call, with no frame in between.
    Tween::Kill(id, true);
    EXPECT_FLOAT_EQ(n->position().x, 10);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tween::IsActive(id));

    // Paused by node, as a collector that only has the object that entered it does.
    TweenId byNode = Tween::Move(*n, {20, 0, 0}, d);
    Tween::PauseAll(*n);
    scene.RunFrames(10);
    EXPECT_FLOAT_EQ(n->position().x, 10);
    Tween::PlayAll(*n);
    scene.RunFrames(1);
    EXPECT_GT(n->position().x, 10);
    // Ends the move partway, just past 10, so that it does not compete with the next one for the
    // node's position.
    Tween::Kill(byNode);

    TweenId again = Tween::Move(*n, {0, 0, 0}, d);
    Tween::Kill(again);
    Tween::Kill(again);  // a handle that ended is safe to use
    float at = n->position().x;
    // A full duration passes, so a tween that had survived the kill would have carried the node to
    // 0.
    scene.RunFrames(60);
    EXPECT_FLOAT_EQ(n->position().x, at);
    EXPECT_EQ(completions, 1) << "a plain kill does not complete";
}

TEST(TweenTest, TweensEndWithTheirNodeOrOwner) {
    Scene scene;
    Node* n = scene.CreateNode("n");
    Node* owner = scene.CreateNode("owner");
    int calls = 0;
    TweenDef d;
    d.duration = 1;
    d.loops = -1;
    TweenId move = Tween::Rotate(*n, 360, d);
    // A value tween has no node to move, so the owner passed last is what ties its life to the
    // scene. Both tweens loop without end, which leaves the destroys as the only thing that can
    // stop them.
    TweenId value = Tween::Value(scene, 0, 1, [&](float) { ++calls; }, d, owner);
    scene.RunFrames(2);
    EXPECT_EQ(calls, 2);
    Destroy(n);
    Destroy(owner);
    // The first of these frames still updates the tween before the destroy takes effect, which
    // makes the third call; the other two add none.
    scene.RunFrames(3);
    EXPECT_EQ(calls, 3) << "destroys take effect at the end of the frame";
    EXPECT_FALSE(Tween::IsActive(move));
    EXPECT_FALSE(Tween::IsActive(value));
    EXPECT_EQ(scene.System<TweenSystem>().ActiveCount(), 0u);
}

TEST(TweenTest, RealTimeTweensRunWhileTheGameClockIsStopped) {
    Scene scene;
    Node* scaled = scene.CreateNode("scaled");
    Node* real = scene.CreateNode("real");
    TweenDef d;
    d.duration = 1;
    Tween::Scale(*scaled, {2, 2, 2}, d);
    // The definition is reused, and the tween already started from it must stay on game time.
    d.realTime = true;
    d.delay = 0.5f;
    Tween::Scale(*real, {2, 2, 2}, d);
    Time::SetTimeScale(0);
    // One real second less the half-second delay leaves half of the one-second tween: from 1 to 2,
    // that is 1.5.
    scene.RunFrames(60);
    EXPECT_FLOAT_EQ(scaled->localScale().x, 1);
    EXPECT_NEAR(real->localScale().x, 1.5f, 0.01f) << "after its half-second delay";
}

TEST(TweenTest, ValueTweensEaseBetweenTwoNumbers) {
    Scene scene;
    // Lies outside 100 to 200, so a callback that never ran cannot pass for a tweened value.
    float seen = -1;
    TweenDef d;
    d.duration = 0.5f;
    d.ease = Ease::OutCubic;
    Tween::Value(scene, 100, 200, [&](float v) { seen = v; }, d);
    // A quarter of a second is half of the duration, where OutCubic gives 1 - 0.5^3 = 0.875, so
    // about 187.5 is expected and not the midpoint 150.
    scene.RunFrames(15);
    EXPECT_NEAR(seen, 100 + 100 * Evaluate(Ease::OutCubic, 0.5f), 0.05f);
    scene.RunFrames(30);
    EXPECT_FLOAT_EQ(seen, 200);
}

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndParsesByName) {
    // Relies on the eases being numbered from 0 without gaps and on InOutElastic being the last;
    // one declared after it would not be tested.
    for (int i = 0; i <= int(Ease::InOutElastic); ++i) {
        Ease e = Ease(i);
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-4f) << EaseName(e);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-4f) << EaseName(e);
        Ease parsed;
        // Stops the test on failure, because parsed has no value until the parse succeeds.
        ASSERT_TRUE(ParseEase(EaseName(e), parsed));
        EXPECT_EQ(parsed, e);
    }
    Ease e;
    EXPECT_TRUE(ParseEase("OUTBACK", e));
    EXPECT_EQ(e, Ease::OutBack);
    EXPECT_FALSE(ParseEase("sideways", e));
    // Results may leave the range 0 to 1 between the ends, so callers cannot use them as a bounded
    // fraction.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1) << "back eases overshoot";
}
