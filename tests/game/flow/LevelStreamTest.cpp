#include <gtest/gtest.h>

#include "game/flow/CameraFollow.h"
#include "platform/tween/Tween.h"
#include "tests/game/flow/FlowFixture.h"

using testing_support::FlowFixture;

namespace {

// An extra effect: a new scale shake every frame, on an object that outlives reloads.
class ShakeEveryFrame : public platform::ComponentT<ShakeEveryFrame> {
public:
    void Update() override { platform::Tween::ShakeScale(transform(), 0.05f, 0.2f, 10, 90); }
};

// The canvases of the chunks planned in a seeded run: title, play, a touch every half second.
std::vector<nlohmann::json> ChunkPlans(bool extraEffect) {
    FlowFixture f;
    if (extraEffect) {
        platform::GameObject& o = f.host.scene().CreateObject("ExtraEffect");
        platform::DontDestroyOnLoad(o);
        o.AddComponent<ShakeEveryFrame>();
    }
    f.StartRun();
    // The camera sweeps right on its own, so that chunks are planned whatever the heroes do.
    platform::GameObject* camera = f.host.scene().Find("Main Camera");
    camera->GetComponent<game::CameraFollow>()->SetEnabled(false);
    for (int i = 0; i < 600; ++i) {
        if (i % 30 == 29) f.input->PressAt(f.frame());
        platform::Vec3 p = camera->transform().position();
        camera->transform().SetPosition({p.x + 12, p.y, p.z});
        f.Frames(1);
    }
    std::vector<nlohmann::json> plans;
    for (auto& e : f.host.trace().events())
        if (e["event"] == "chunk_started") plans.push_back(e["canvas"]);
    return plans;
}

}  // namespace

TEST(LevelStream, EffectsDoNotChangeTheLevel) {
    std::vector<nlohmann::json> plain = ChunkPlans(false);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(ChunkPlans(true), plain);
}
