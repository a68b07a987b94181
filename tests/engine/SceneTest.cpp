// The scene's contract: frame order, first-frame step, references, destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// Kept outside the components so that entries survive them, including those written in OnDestroy.
// An entry reads tag.event@frame, such as a.start@2.
std::vector<std::string> g_trace;

// Writes an entry for its first-frame step, for its per-frame steps and for its destruction, so
// comparing g_trace checks both the order and the frame of the calls.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}

protected:
    void Start() override { g_trace.push_back(tag_ + ".start@" + Frame()); }
    void Update() override { g_trace.push_back(tag_ + ".update@" + Frame()); }
    void OnDestroy() override { g_trace.push_back(tag_ + ".destroy@" + Frame()); }

private:
    static std::string Frame() { return std::to_string(Time::FrameCount()); }
    std::string tag_;
};

class SceneTest : public ::testing::Test {
protected:
    // The trace is global and would otherwise carry entries over from the test before.
    void SetUp() override { g_trace.clear(); }
    Scene scene;
};

TEST_F(SceneTest, FrameRunsItsStepsInOrder) {
    std::vector<std::string> order;
    // The hooks and the probe write into a local vector that dies before the fixture's scene does,
    // so no step may run after the test body.
    scene.Hooks().events = [&] { order.push_back("events"); };
    scene.Hooks().render = [&] { order.push_back("render"); };
    scene.Hooks().endOfFrame = [&] { order.push_back("end"); };
    struct Probe : Component {
        std::vector<std::string>* order;
        // Never ends by itself; it stops when the probe is destroyed. It starts in frame 1 and
        // runs at once to its first wait, so "routine" first appears in frame 2.
        Routine Waits() {
            for (;;) {
                co_await NextFrame();
                order->push_back("routine");
                co_await EndOfFrame();
                order->push_back("endOfFrame");
            }
        }
        void Start() override {
            order->push_back("start");
            StartRoutine(Waits());
        }
        void Update() override { order->push_back("update"); }
        void OnDestroy() override { order->push_back("destroy"); }
    };
    Object* o = scene.CreateObject("probe");
    // The pointer is set after AddComponent, which is early enough because Start and Update do not
    // run before the next step.
    o->AddComponent<Probe>()->order = &order;
    // A posted message is delivered once, in the next step, which is why frame 2 shows none.
    scene.Post([&] { order.push_back("message"); });
    scene.Step(0.1f);
    scene.Step(0.1f);
    // Marked between frames, the probe gets no update and no routine step in frame 3. Its
    // OnDestroy still comes, after the render hook and before the end hook.
    scene.Destroy(o);
    scene.Post([&] { order.push_back("message"); });
    scene.Step(0.1f);
    std::vector<std::string> expected = {
        "events", "message", "start",   "update",  "render",     "end",  // frame 1
        "events", "update",  "routine", "render",  "endOfFrame", "end",  // frame 2
        "events", "message", "render",  "destroy", "end"};               // frame 3
    EXPECT_EQ(order, expected);
}

TEST_F(SceneTest, ApplicationPauseReachesOnlyStartedComponents) {
    struct Saver : Component {
        std::vector<bool> told;
        void OnApplicationPause(bool paused) override { told.push_back(paused); }
    };
    // The component exists but has not had its first frame, so the message below must pass it by.
    Saver* early = scene.CreateObject("early")->AddComponent<Saver>();
    scene.SendApplicationPause(true);  // before any frame: nothing was loaded to save
    EXPECT_TRUE(early->told.empty());
    scene.Step(0.1f);
    // Added after the step and therefore not started when the two messages go out, while early has
    // been.
    Saver* late = scene.CreateObject("late")->AddComponent<Saver>();
    scene.SendApplicationPause(true);
    scene.SendApplicationPause(false);
    EXPECT_EQ(early->told, (std::vector<bool>{true, false}));
    EXPECT_TRUE(late->told.empty());
}

TEST_F(SceneTest, FirstFrameStepComesInTheFrameAfterCreation) {
    // Uses up frame 1, so the object made next has its first frame in frame 2.
    scene.Step(0.1f);
    scene.CreateObject("a")->AddComponent<Recorder>("a");
    EXPECT_TRUE(g_trace.empty());
    scene.Step(0.1f);
    scene.Step(0.1f);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.start@2", "a.update@2", "a.update@3"}));
}

TEST_F(SceneTest, InactiveObjectStartsOnlyOnceActive) {
    Object* parent = scene.CreateObject("parent");
    Object* child = scene.CreateObject("child", parent);
    // Attached while the object is still active. The parent is switched off before any frame runs,
    // so frame 1 must not start it.
    child->AddComponent<Recorder>("c");
    parent->SetActive(false);
    scene.Step(0.1f);
    EXPECT_TRUE(g_trace.empty());
    parent->SetActive(true);
    scene.Step(0.1f);
    // Start is put off and not lost: it comes in the first active frame, with the update right
    // after it.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"c.start@2", "c.update@2"}));
}

// Whether an object counts as active follows its own flag and every ancestor's, whatever
// changes them: the flag of an ancestor, a move under another parent, creation under an
// inactive parent. Only active objects run their per-frame steps.
TEST_F(SceneTest, ActiveInHierarchyFollowsFlagsAndParents) {
    // build sets up the hierarchy before frame 1 and change alters it between frames 1 and 2. Both
    // are plain function pointers, so the lambdas may not capture and receive the objects as
    // arguments.
    struct Case {
        const char* what;
        // Builds under `root` (active) and `off` (inactive) and returns the object watched.
        Object* (*build)(Scene& scene, Object& root, Object& off);
        void (*change)(Object& watched, Object& root, Object& off);
        // Expected state of the watched object in frame 1 and in frame 2. Together they also
        // decide which trace entries frame 2 must leave.
        bool activeBefore, activeAfter;
    };
    const Case cases[] = {
        {"grandparent made inactive",
         [](Scene& s, Object& root, Object&) {
             return s.CreateObject("w", s.CreateObject("mid", &root));
         },
         [](Object&, Object& root, Object&) { root.SetActive(false); }, true, false},
        {"grandparent made active again",
         [](Scene& s, Object&, Object& off) {
             // Both new objects have their own flag on; the inactive grandparent alone keeps w
             // from being active.
             return s.CreateObject("w", s.CreateObject("mid", &off));
         },
         [](Object&, Object&, Object& off) { off.SetActive(true); }, false, true},
        {"own flag off stays off when the parent comes back",
         [](Scene& s, Object&, Object& off) {
             Object* w = s.CreateObject("w", &off);
             // With its own flag off, w stays inactive even when change switches the parent on
             // again.
             w->SetActive(false);
             return w;
         },
         [](Object&, Object&, Object& off) { off.SetActive(true); }, false, false},
        {"moved under an inactive parent",
         [](Scene& s, Object& root, Object&) { return s.CreateObject("w", &root); },
         [](Object& w, Object&, Object& off) { w.SetParent(&off); }, true, false},
        {"moved with its children from an inactive parent to the root",
         [](Scene& s, Object&, Object& off) {
             // change moves mid, the parent, and not w itself, so w has to become active through
             // an ancestor that was moved.
             return s.CreateObject("w", s.CreateObject("mid", &off));
         },
         [](Object& w, Object&, Object&) { w.Parent()->SetParent(nullptr); }, false, true},
        {"parent switched off and on within the frame",
         [](Scene& s, Object& root, Object&) { return s.CreateObject("w", &root); },
         [](Object&, Object& root, Object&) {
             // Only the state at the next step counts. The component was started in frame 1 and
             // must not start again, so frame 2 leaves just w.update@2.
             root.SetActive(false);
             root.SetActive(true);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each case starts the frame count again, so the expected entries can
        // name frame 2 every time.
        Scene local;
        g_trace.clear();
        Object* root = local.CreateObject("root");
        Object* off = local.CreateObject("off");
        off->SetActive(false);
        Object* watched = c.build(local, *root, *off);
        watched->AddComponent<Recorder>("w");
        local.Step(0.1f);
        EXPECT_EQ(watched->ActiveInHierarchy(), c.activeBefore);
        // Drops the entries of frame 1; the comparison below covers frame 2 alone.
        g_trace.clear();
        c.change(*watched, *root, *off);
        EXPECT_EQ(watched->ActiveInHierarchy(), c.activeAfter);
        local.Step(0.1f);
        // Started in the first frame it was active, stepped in every active frame.
        const std::vector<std::string> stepped =
            c.activeBefore ? std::vector<std::string>{"w.update@2"}
                           : std::vector<std::string>{"w.start@2", "w.update@2"};
        EXPECT_EQ(g_trace, c.activeAfter ? stepped : std::vector<std::string>{});
    }
}

// Per-frame steps keep their creation order while components come and go in numbers
// (also those without a per-frame step of their own, which drop out of the frame), and
// the scene's list of objects keeps its creation order too.
TEST_F(SceneTest, CreationOrderHoldsThroughManyDestructions) {
    struct Quiet : Component {};  // no per-frame step
    std::vector<Object*> live;    // in creation order
    // Gives each object a unique name of digits, which is also the tag of its Recorder.
    int made = 0;
    auto make = [&] {
        const std::string id = std::to_string(made++);
        Object* o = scene.CreateObject(id);
        o->AddComponent<Quiet>();
        // Added after Quiet, so a component that drops out of the frame sits next to one that
        // stays in it.
        o->AddComponent<Recorder>(id);
        live.push_back(o);
    };
    for (int i = 0; i < 60; ++i) make();
    for (int frame = 0; frame < 10; ++frame) {
        SCOPED_TRACE(frame);
        // Every third object goes, counted from a different one each frame; two come.
        std::vector<Object*> staying;
        for (size_t k = 0; k < live.size(); ++k) {
            // With 60 objects, frame 0 takes indices 0, 3, up to 57, which leaves 40, and two new
            // ones make 42. Frame 1 takes 14 of these, from index 1 on, and ends with 30.
            if (k % 3 == size_t(frame % 3)) {
                // The object stays in the scene until the end of the coming step, but its pointer
                // leaves live now, so the checks after the step do not touch a destroyed object.
                scene.Destroy(live[k]);
            } else {
                staying.push_back(live[k]);
            }
        }
        live = staying;
        // New objects are made before the step, so they have their first update in this same frame
        // and belong at the end of the expected order.
        make();
        make();
        g_trace.clear();
        scene.Step(0.1f);
        std::vector<std::string> updated, expected, listed;
        // Start and destroy entries are skipped. The names hold only digits, so the text before
        // the first dot is the whole name.
        for (const std::string& t : g_trace)
            if (t.find(".update@") != std::string::npos)
                updated.push_back(t.substr(0, t.find('.')));
        for (Object* o : live) expected.push_back(o->Name());
        EXPECT_EQ(updated, expected);  // those being destroyed take no step
        // Read after the step, when the destroyed objects have left the list.
        for (const auto& o : scene.Objects()) listed.push_back(o->Name());
        EXPECT_EQ(listed, expected);
    }
}

TEST_F(SceneTest, RefTestsFalseAfterDestructionAtEndOfFrame) {
    Object* o = scene.CreateObject("doomed");
    Ref<Object> ref = o;
    Ref<Recorder> comp = o->AddComponent<Recorder>("d");
    scene.Destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    // The raw pointer may be used up to here; after the step only the refs can tell that the
    // object is gone.
    EXPECT_TRUE(o->IsDestroying());
    scene.Step(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(ref == Ref<Object>());
    // Destroying again, by ref or by null, does nothing.
    Destroy(ref);
    Destroy(nullptr);
    scene.Step(0.1f);
    // No start or update entry: an object destroyed before its first frame skips both, yet still
    // gets OnDestroy.
    EXPECT_EQ(g_trace, std::vector<std::string>{"d.destroy@1"});
}

TEST_F(SceneTest, DestroyingTwiceRunsOnDestroyOnce) {
    Object* parent = scene.CreateObject("p");
    Object* child = scene.CreateObject("c", parent);
    child->AddComponent<Recorder>("c");
    // The child is marked on its own and again through its parent, which is itself destroyed
    // twice. Its OnDestroy must still run once.
    scene.Destroy(child);
    scene.Destroy(parent);
    scene.Destroy(parent);
    scene.Step(0.1f);
    EXPECT_EQ(g_trace, std::vector<std::string>{"c.destroy@1"});
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneTest, ChildrenGoWithTheirParent) {
    Object* parent = scene.CreateObject("p");
    Ref<Object> child = scene.CreateObject("c", parent);
    Ref<Object> grandchild = scene.CreateObject("g", child.get());
    Object* other = scene.CreateObject("other");
    scene.Destroy(parent);
    scene.Step(0.1f);
    EXPECT_FALSE(child);
    EXPECT_FALSE(grandchild);
    // The child and the grandchild must not turn into roots when their parent goes.
    EXPECT_EQ(scene.Roots(), std::vector<Object*>{other});
}

TEST_F(SceneTest, DestroyedChildLeavesItsParentsChildList) {
    Object* parent = scene.CreateObject("p");
    Object* a = scene.CreateObject("a", parent);
    scene.CreateObject("b", parent);
    scene.Destroy(a);
    EXPECT_EQ(parent->ChildCount(), 2);  // until the end of the frame
    scene.Step(0.1f);
    ASSERT_EQ(parent->ChildCount(), 1);
    EXPECT_EQ(parent->Child(0)->Name(), "b");
}

TEST_F(SceneTest, FindsByNameAndTag) {
    Object* a = scene.CreateObject("Enemy");
    Object* b = scene.CreateObject("Enemy");
    a->SetTag("Weapon");
    b->SetTag("Weapon");
    // a was created first and would be the first match for the name, but inactive objects are
    // passed over, so Find returns b.
    a->SetActive(false);
    EXPECT_EQ(scene.Find("Enemy"), b);
    EXPECT_EQ(scene.Find("Nobody"), nullptr);
    EXPECT_EQ(scene.FindAllWithTag("Weapon"), std::vector<Object*>{b});
    // The second argument includes inactive objects; the result keeps the order of creation.
    EXPECT_EQ(scene.FindAllWithTag("Weapon", true), (std::vector<Object*>{a, b}));
    Object* c = scene.CreateObject("Child0", b);
    EXPECT_EQ(b->FindChild("Child0"), c);
    // The name must match as a whole; being the beginning of "Child0" is not enough.
    EXPECT_EQ(b->FindChild("Child"), nullptr);
}

TEST_F(SceneTest, InstantiateBuildsTemplateAtGivenPlace) {
    // Name, default position, rotation and scale, then a function that fills the new root with
    // children and components.
    Template t{"PlayerShip", {0, -30, 0}, Quat::AboutZ(0), {1, 1, 1}, [](Object& root) {
                   Object* hull = root.GetScene().CreateObject("Hull", &root);
                   hull->SetLocalPosition({0, 1, 0});
                   root.AddComponent<Recorder>("ship");
               }};
    Object* atDefault = scene.Instantiate(t);
    EXPECT_EQ(atDefault->Name(), "PlayerShip");
    EXPECT_EQ(atDefault->Position(), Vec3(0, -30, 0));
    Object* parent = scene.CreateObject("parent");
    parent->SetPosition({5, 0, 0});
    // Position and rotation are given in world terms although there is a parent: under a parent at
    // x = 5 the object must stand at x = 1, not 6.
    Object* turned = scene.Instantiate(t, {1, 2, 0}, Quat::AboutZ(180), parent);
    EXPECT_EQ(turned->Parent(), parent);
    Vec3 p = turned->Position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    // The hull one unit along the turned up axis: straight down.
    Vec3 hull = turned->Child(0)->Position();
    EXPECT_NEAR(hull.x, 1, 1e-5);
    // The half turn makes the hull's offset (0, 1) into (0, -1), and 2 - 1 = 1. Without the turn
    // it would be 3.
    EXPECT_NEAR(hull.y, 1, 1e-5);
}

TEST(TransformTest, TranslateSelfMovesAlongTurnedAxes) {
    Scene scene;
    Object* o = scene.CreateObject("shot");
    o->SetRotation(Quat::AboutZ(90));
    o->SetLocalScale({3, 3, 3});  // scale plays no part
    o->TranslateSelf({0, 1, 0});
    // A quarter turn about z takes up (0, 1) to (-1, 0). If the scale counted, x would be -3.
    EXPECT_NEAR(o->Position().x, -1, 1e-5);
    EXPECT_NEAR(o->Position().y, 0, 1e-5);
}

TEST(TransformTest, ReparentingKeepsWorldPlace) {
    Scene scene;
    Object* parent = scene.CreateObject("p");
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Quat::AboutZ(90));
    parent->SetLocalScale({2, 2, 1});
    Object* o = scene.CreateObject("o");
    o->SetPosition({3, 4, 0});
    // To keep the world place, the local position has to change. (3, 4) less the parent's (10, 0)
    // is (-7, 4); turned back by 90 degrees it is (4, 7), and halved for the scale (2, 3.5).
    o->SetParent(parent);
    EXPECT_NEAR(o->Position().x, 3, 1e-4);
    EXPECT_NEAR(o->Position().y, 4, 1e-4);
    o->SetParent(nullptr);
    // Without a parent, local and world position are the same, so the old coordinates must come
    // back.
    EXPECT_NEAR(o->LocalPosition().x, 3, 1e-4);
}

// Contacts of one step are delivered one after another; a handler that deactivates an
// object (or a whole branch) keeps every later contact of that step from reaching it.
TEST_F(SceneTest, AContactIsNotDeliveredToAnObjectAnEarlierHandlerMadeInactive) {
    // Stands in for the physics and reports the contacts a test has prepared, in the order given.
    struct Scripted : PhysicsStep {
        std::vector<Contact> next;
        void Step(float, std::vector<Contact>& began) override {
            began.insert(began.end(), next.begin(), next.end());
            // The contacts are reported in one step and not again in the next.
            next.clear();
        }
    };
    struct Hears : Component {
        std::vector<std::string> heard;
        Object* hide = nullptr;  // made inactive by this object's first contact
        void OnTriggerEnter(Object& other) override {
            heard.push_back(other.Name());
            if (hide) hide->SetActive(false);
            // Cleared after the first contact, so later ones are recorded without hiding anything.
            hide = nullptr;
        }
    };
    auto* physics = new Scripted();
    // The scene takes ownership. The raw pointer is kept to prepare contacts and is valid as long
    // as the scene holds this physics step.
    scene.SetPhysics(std::unique_ptr<PhysicsStep>(physics));
    Object* shot = scene.CreateObject("Shot");
    Object* wall = scene.CreateObject("Wall");
    Object* group = scene.CreateObject("Group");
    Object* inGroup = scene.CreateObject("InGroup", group);
    Object* other = scene.CreateObject("Other");
    auto* hShot = shot->AddComponent<Hears>();
    auto* hWall = wall->AddComponent<Hears>();
    auto* hInGroup = inGroup->AddComponent<Hears>();
    auto* hOther = other->AddComponent<Hears>();
    hShot->hide = group;  // the shot's first contact hides the group, child and all
    // A step without contacts, so that the components have had their first frame before any
    // contact arrives.
    scene.Step(0.02f);
    // The order matters. The first contact reaches both sides, and the shot's handler then hides
    // the group. The second and third each involve the hidden child, so neither side hears of
    // them: Other hears nothing and the wall only the shot.
    physics->next = {{shot, wall}, {inGroup, other}, {wall, inGroup}};
    scene.Step(0.02f);
    EXPECT_EQ(hShot->heard, std::vector<std::string>{"Wall"});
    EXPECT_EQ(hWall->heard, std::vector<std::string>{"Shot"}) << "not the hidden child";
    EXPECT_TRUE(hInGroup->heard.empty());
    EXPECT_TRUE(hOther->heard.empty()) << "its contact was with an object made inactive";
}

}  // namespace
}  // namespace eng
