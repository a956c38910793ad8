#pragma once
// A host that runs exactly one fixed step per frame, a world without gravity, and helpers that
// build the objects the physics tests need.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform::testing {

// Records the contact callbacks its object receives; an optional reaction runs inside them.
class ContactLog : public ComponentT<ContactLog> {
  public:
    struct Hit {
        GameObject* other;
        Collider2D* otherCollider;  // the other side's collider
        Collider2D* ours;
        Vec2 relativeVelocity;
        int contactCount;
        Vec2 normal;
    };
    std::vector<Hit> collisions;
    std::vector<Collider2D*> triggers;
    std::function<void(ContactLog&)> react;

    void OnCollisionEnter2D(const Collision2D& c) override {
        collisions.push_back({c.gameObject, c.collider, c.otherCollider, c.relativeVelocity, c.contactCount,
                              c.contactCount > 0 ? c.contacts[0].normal : Vec2{}});
        if (react) react(*this);
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        triggers.push_back(&other);
        if (react) react(*this);
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    static HostConfig Config() {
        HostConfig c;
        c.tickRate = 50;  // one fixed step of 0.02 s per frame
        return c;
    }
    PhysicsTest() : host(Config()), world(host.AddService<PhysicsWorld>(PhysicsWorldDef{.gravity = {0, 0}})) {
        LayerMask::ResetLayerNames();
        const char* names[] = {"Default", "Ticle", "Hero", "HeroDead", "Block", "Spikle", "Spike", "Cross"};
        for (int i = 0; i < 8; ++i) LayerMask::SetLayerName(i, names[i]);
    }
    ~PhysicsTest() override { LayerMask::ResetLayerNames(); }

    static int Layer(const char* name) { return LayerMask::NameToLayer(name); }

    GameObject& Ball(Vec2 at, float radius, const char* layer = "Default",
                     Rigidbody2DDef def = Rigidbody2DDef{}) {
        GameObject& o = host.scene().CreateObject("ball");
        o.SetLayer(Layer(layer));
        o.transform().SetPosition(at);
        o.AddComponent<Rigidbody2D>(def);
        o.AddComponent<CircleCollider2D>(radius);
        return o;
    }
    // A collider without a body: static, where its object is.
    GameObject& Block(Vec2 at, Vec2 size, const char* layer = "Block", bool trigger = false) {
        GameObject& o = host.scene().CreateObject("block");
        o.SetLayer(Layer(layer));
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider2D>(size).SetIsTrigger(trigger);
        return o;
    }
    static Rigidbody2D& Body(GameObject& o) { return *o.GetComponent<Rigidbody2D>(); }
    static Rigidbody2DDef Moving(Vec2 v) {
        Rigidbody2DDef d;
        d.velocity = v;
        return d;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.RunFrame();
    }

    Host host;
    PhysicsWorld& world;
};

}  // namespace platform::testing
