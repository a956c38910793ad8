/*
 * Exercises scene objects through a fresh Host per test: handles, cloning of templates,
 * activation, scene reloads, watched transforms and reparenting. Small components declared at the
 * top give the tests something to attach, count and look up. Unique and Finder keep their instance
 * handles in statics, which outlive every Host, so the reload test resets them before relying on
 * them. Most checks compare addresses, because the question is which object a handle or lookup
 * yields, not whether the objects look equal.
 */
#include <gtest/gtest.h>

#include "game/flow/FindOnce.h"
#include "game/flow/Singleton.h"
#include "platform/core/Host.h"

using platform::GameObject;
using platform::Host;
using platform::Ref;
using platform::Scene;

namespace {

class Holder : public platform::ComponentT<Holder> {
public:
    Ref<GameObject> inside;   // a child of the template
    Ref<GameObject> outside;  // some other scene object
    Ref<Holder> self;
    int value = 0;
    // Counts Awake calls, so a test can tell an inert template (0) from a live copy (1).
    int awakes = 0;
    void Awake() override { ++awakes; }
    // Each handle that may point into the copied tree has to be passed to the map here. One left
    // out would still point at the template's object after a clone. Plain values such as value
    // need no entry.
    void Remap(platform::ReferenceMap& map) override {
        map(inside);
        map(outside);
        map(self);
    }
};

class Unique : public game::Singleton<Unique> {
public:
    std::unique_ptr<platform::Component> Clone() const override { return std::make_unique<Unique>(*this); }
};

class Finder : public platform::ComponentT<Finder> {
public:
    // Shared by the whole process: what one test caches here is still here when the next one
    // starts.
    static inline Ref<Finder> _instance;
    static Finder* instance() { return game::FindOnce(_instance); }
};

}  // namespace

TEST(Objects, HandlesReadEmptyAfterDestroyEvenWhenTheSlotIsReused) {
    Host host;
    Scene& s = host.scene();
    GameObject& a = s.CreateObject("a");
    Ref<GameObject> ra(&a);
    uint32_t slot = a.slot();
    s.Destroy(a);  // outside a frame: at once
    EXPECT_FALSE(ra);
    GameObject* reused = nullptr;
    // Slot reuse is not assumed to happen on the first creation, so up to four objects are tried,
    // stopping at the first that lands in the old slot.
    for (int i = 0; i < 4 && !reused; ++i) {
        GameObject& b = s.CreateObject("b");
        if (b.slot() == slot) reused = &b;
    }
    // Without a reused slot the checks below would prove nothing, so the test stops here.
    ASSERT_NE(reused, nullptr);
    EXPECT_FALSE(ra);
    EXPECT_EQ(ra.get(), nullptr);
}

TEST(Objects, InstantiateCopiesTheTreeAndRemapsInsideReferences) {
    Host host;
    Scene& s = host.scene();
    GameObject& other = s.CreateObject("other");
    GameObject& tpl = s.CreateTemplate("Piece");
    tpl.SetTag("Spike");
    tpl.SetLayer(5);
    // Parenting under the template's transform makes the child part of the template, which is why
    // Find("visual") is expected to miss it too.
    GameObject& child = s.CreateObject("visual", &tpl.transform());
    child.transform().SetLocalPosition({10, 0, 0});
    auto& h = tpl.AddComponent<Holder>();
    h.inside = &child;
    h.outside = &other;
    h.self = &h;
    h.value = 7;

    // A template is inert: never awake, never found.
    EXPECT_EQ(h.awakes, 0);
    EXPECT_EQ(s.Find("Piece"), nullptr);
    EXPECT_EQ(s.Find("visual"), nullptr);
    EXPECT_EQ(s.FindFirst<Holder>(), nullptr);

    GameObject& copy = s.Instantiate(tpl, {100, 50, 0}, 90);
    EXPECT_EQ(copy.name(), "Piece(Clone)");
    EXPECT_EQ(copy.tag(), "Spike");
    EXPECT_EQ(copy.layer(), 5);
    EXPECT_TRUE(copy.activeInHierarchy());
    auto* ch = copy.GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_NE(ch, &h);
    EXPECT_EQ(ch->value, 7);
    // The count is copied as 0 from the template and raised once when the copy wakes.
    EXPECT_EQ(ch->awakes, 1);
    ASSERT_EQ(copy.transform().childCount(), 1);
    // The three handles cover the cases of remapping: inside moves to the copy's own child,
    // outside keeps its target because that object is not in the template, and self follows to the
    // new component.
    EXPECT_EQ(ch->inside.get(), &copy.transform().GetChild(0)->gameObject());
    EXPECT_EQ(ch->outside.get(), &other);
    EXPECT_EQ(ch->self.get(), ch);
    // The child's world position follows the copy's placement (rotated 90 degrees).
    platform::Vec3 cp = copy.transform().GetChild(0)->position();
    // The child sits at local (10, 0). Turned by 90 degrees that becomes (0, 10), and adding the
    // copy's position (100, 50) gives (100, 60).
    EXPECT_NEAR(cp.x, 100, 1e-3);
    EXPECT_NEAR(cp.y, 60, 1e-3);
    // The template is untouched.
    EXPECT_EQ(h.inside.get(), &child);
}

TEST(Objects, SetActiveRunsHooksAndLookupsSeeActiveObjectsOnly) {
    Host host;
    Scene& s = host.scene();
    GameObject& parent = s.CreateObject("parent");
    GameObject& kid = s.CreateObject("kid", &parent.transform());
    auto& f = kid.AddComponent<Finder>();
    EXPECT_EQ(Finder::instance(), &f);
    // Just the parent is switched; the kid and its component must go inactive through the
    // hierarchy.
    parent.SetActive(false);
    EXPECT_FALSE(kid.activeInHierarchy());
    EXPECT_FALSE(f.isActiveAndEnabled());
    EXPECT_EQ(s.Find("kid"), nullptr);
    EXPECT_EQ(s.FindFirst<Finder>(), nullptr);
    parent.SetActive(true);
    EXPECT_EQ(s.Find("kid"), &kid);
    EXPECT_EQ(parent.GetComponentInChildren<Finder>(), &f);
}

TEST(Objects, SingletonSurvivesReloadsAndItsDuplicateRemovesItself) {
    Host host;
    Scene& s = host.scene();
    Unique::instance.Reset();
    Finder::_instance.Reset();
    // The builder runs on every load of scene 0, so the second LoadScene creates another Unique
    // and another Finder.
    s.Register(0, "S", [](Scene& sc) {
        sc.CreateObject("unique").AddComponent<Unique>();
        sc.CreateObject("finder").AddComponent<Finder>();
    });
    s.LoadScene(0);
    Unique* first = Unique::Instance();
    ASSERT_NE(first, nullptr);
    Finder* firstFinder = Finder::instance();
    ASSERT_NE(firstFinder, nullptr);

    s.LoadScene(0);
    EXPECT_EQ(Unique::Instance(), first);
    // One is left although the builder ran twice: the first survived the reload and the newcomer
    // removed itself.
    EXPECT_EQ(s.FindAll<Unique>().size(), 1u);
    EXPECT_TRUE(first->gameObject().isPersistent());
    // The find-once cache notices that its object went with the old scene.
    Finder* second = Finder::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(s.FindAll<Finder>().size(), 1u);
    // Compared with what the live scene finds, not with firstFinder, since a new object could be
    // given the old one's address.
    EXPECT_EQ(s.Find("finder"), &second->gameObject());
    Unique::instance.Reset();
}

// A watched transform lists its watcher once when it or an ancestor moves, through
// reparenting; unwatching or destroying takes it off the list.
TEST(Objects, WatchedTransformsListTheirWatcherWhenTheyOrAnAncestorMove) {
    Host host;
    Scene& s = host.scene();
    GameObject& root = s.CreateObject("root");
    GameObject& mid = s.CreateObject("mid", &root.transform());
    GameObject& leaf = s.CreateObject("leaf", &mid.transform());
    GameObject& other = s.CreateObject("other");
    Holder& a = leaf.AddComponent<Holder>();
    Holder& b = other.AddComponent<Holder>();
    std::vector<platform::Component*> moved;
    leaf.transform().Watch(moved, a);
    other.transform().Watch(moved, b);
    // Empties the list as a consumer would: swap the entries out, then tell each transform that
    // its watcher is off the list, so that a later move can list it again.
    auto take = [&] {
        std::vector<platform::Component*> out;
        out.swap(moved);
        for (platform::Component* c : out) c->transform().Unlisted(*c);
        return out;
    };
    using List = std::vector<platform::Component*>;
    // The watched leaf is two levels below root, so the move has to pass through mid to reach it.
    root.transform().SetLocalPosition({1, 0, 0});
    leaf.transform().SetLocalRotation(30);  // already listed: not twice
    EXPECT_EQ(take(), List{&a});
    leaf.transform().SetLocalScale({2, 2, 1});
    other.transform().Translate({0, 1, 0});
    // Entries stand in the order of the moves, leaf first and then other.
    EXPECT_EQ(take(), (List{&a, &b}));
    // Moved under `other`: its moves reach the leaf now, the old root's do not.
    mid.transform().SetParent(&other.transform());
    // Drops whatever the reparenting itself listed, so the next check sees nothing but the effect
    // of moving the old root.
    take();
    root.transform().SetLocalPosition({5, 0, 0});
    EXPECT_EQ(take(), List{});
    other.transform().SetLocalPosition({0, 3, 0});
    // One move lists both watchers, the moved transform's own before that of its descendant.
    EXPECT_EQ(take(), (List{&b, &a}));
    // Unwatched while listed: gone from the list, and not listed again.
    leaf.transform().SetLocalPosition({0, 0, 0});
    leaf.transform().Unwatch(moved, a);
    EXPECT_EQ(moved, List{});
    other.transform().SetLocalPosition({0, 4, 0});
    EXPECT_EQ(take(), List{&b});
    // A destroyed transform leaves the list.
    other.transform().SetLocalPosition({0, 5, 0});
    // The move just above left b on the list and take() was not called, so an empty list
    // afterwards shows that destruction removed it.
    s.Destroy(other);
    host.RunFrame();
    EXPECT_EQ(moved, List{});
}

TEST(Objects, TransformParentingKeepsWorldPlacement) {
    Host host;
    Scene& s = host.scene();
    GameObject& p = s.CreateObject("p");
    p.transform().SetLocalPosition({100, 0, 0});
    p.transform().SetLocalScale({2, 2, 1});
    GameObject& c = s.CreateObject("c");
    c.transform().SetPosition({110, 20, 0});
    // With true the world placement is kept and the local one worked out from it: x is (110 - 100)
    // / 2 = 5 and y is 20 / 2 = 10. The world scale stays 1 under a parent scaled by 2.
    c.transform().SetParent(&p.transform(), true);
    EXPECT_NEAR(c.transform().localPosition().x, 5, 1e-4);
    EXPECT_NEAR(c.transform().localPosition().y, 10, 1e-4);
    EXPECT_NEAR(c.transform().position().x, 110, 1e-4);
    EXPECT_NEAR(c.transform().lossyScale().x, 1, 1e-5);
    // The child is not touched after this, so a changed version shows that an ancestor's move
    // counts as a change too.
    uint64_t v = c.transform().version();
    p.transform().SetLocalPosition({0, 0, 0});
    EXPECT_NE(c.transform().version(), v);
    // The local x of 5 is kept and scaled by the parent: 0 + 5 * 2 = 10.
    EXPECT_NEAR(c.transform().position().x, 10, 1e-4);
}
