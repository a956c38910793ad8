#pragma once
// A host at 64 frames per second, so that frame times (1/64 s) add up exactly in floats, with
// a Tweener installed and one object to animate.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweener.h"

namespace platform {

class TweenFixture : public ::testing::Test {
  protected:
    static constexpr int kFps = 64;

    static HostConfig Config(uint32_t seed = RandomGenerator::kDefaultSeed) {
        HostConfig c;
        c.tickRate = kFps;
        c.seed = seed;
        return c;
    }

    TweenFixture()
        : host(Config()), tweener(host.AddService<Tweener>()), obj(host.scene().CreateObject("obj")) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.RunFrame();
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * kFps))); }
    Transform& tf() { return obj.transform(); }

    Host host;
    Tweener& tweener;
    GameObject& obj;
};

}  // namespace platform
