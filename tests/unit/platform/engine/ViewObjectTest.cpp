/*
 * Checks the object tree: deferred destruction, activation through parents, transforms, lookup by
 * name, and what a component may do once its object is gone. Destroy only marks its target; the
 * object or component stays usable until the frame ends, so the tests look both before and after a
 * Step. Handles turn false once the target has gone, while plain references must not be used after
 * that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TextLabel.h"
#include "tests/support/EngineTest.h"

namespace ludo {
namespace {

using testing::EngineTest;

class Marker : public Behaviour {
  public:
    // Optional: a Marker without a journal or a hook does nothing when disabled.
    std::vector<std::string>* journal = nullptr;
    std::function<void()> onDisable;
    void OnDisable() override {
        if (journal) {
            // Noted before the hook runs, so the journal keeps the order of the walk whatever the
            // hook does to the tree.
            journal->push_back(Object().Name() + " off");
        }
        if (onDisable) {
            onDisable();
        }
    }
};

TEST_F(EngineTest, DestroyIsDeferredAndHandlesKnowWhenTheTargetIsGone) {
    auto& parent = Root("Parent");
    auto& child = parent.CreateChild("Child");
    auto& label = child.AddComponent<TextLabel>();
    Handle<ViewObject> childHandle = child.GetHandle();
    Handle<TextLabel> labelHandle = MakeHandle(&label);

    child.Destroy();
    EXPECT_TRUE(childHandle) << "still there for the rest of the frame";
    EXPECT_EQ(parent.Find("Child"), &child);
    Step();
    EXPECT_FALSE(childHandle);
    // The label went with its object; nobody destroyed it by itself.
    EXPECT_FALSE(labelHandle);
    EXPECT_EQ(childHandle.Get(), nullptr);
    EXPECT_EQ(parent.ChildCount(), 0u);
}

TEST_F(EngineTest, ActivationFollowsTheParentsAndKeepsEachObjectsOwnFlag) {
    auto& a = Root("A");
    auto& b = a.CreateChild("B");
    auto& c = b.CreateChild("C");
    c.SetActive(false);
    // Turning the parent off leaves the children's own flags alone. That is what lets b return
    // with its parent below while c, switched off by itself, stays off.
    a.SetActive(false);
    EXPECT_FALSE(b.ActiveInHierarchy());
    EXPECT_TRUE(b.ActiveSelf());
    a.SetActive(true);
    EXPECT_TRUE(b.ActiveInHierarchy());
    EXPECT_FALSE(c.ActiveInHierarchy()) << "its own flag is still off";

    auto& moved = Root("Hidden");
    moved.SetActive(false);
    auto& d = moved.CreateChild("D");
    EXPECT_FALSE(d.ActiveInHierarchy()) << "a child made under an inactive parent starts inactive";
    // Activity is worked out again for the new parent: D's own flag was on all the time.
    d.SetParent(&a);
    EXPECT_TRUE(d.ActiveInHierarchy());
}

class TreeWalkTest : public EngineTest {
  protected:
    // Held by the fixture rather than the test body, because the Markers keep a pointer to it.
    std::vector<std::string> journal;
};

TEST_F(TreeWalkTest, ChangingTheTreeFromAHookDuringAWalkIsSafe) {
    auto& root = Root("Root");
    auto& first = root.CreateChild("First");
    auto& second = root.CreateChild("Second");
    auto& third = root.CreateChild("Third");
    auto& m1 = first.AddComponent<Marker>();
    m1.journal = &journal;
    second.AddComponent<Marker>().journal = &journal;
    third.AddComponent<Marker>().journal = &journal;
    // While the root's children are walked, the first one moves the third away and destroys the second.
    m1.onDisable = [&] {
        // Takes a child out of the list that is being walked. The walk must notice this, or Third
        // would be switched off although it no longer belongs to the root.
        third.SetParent(nullptr);
        // Only marks Second, which is still a child when the walk gets to it, so its hook runs and
        // it is noted.
        second.Destroy();
        // The root's flag is already off at this point, so the new child starts inactive.
        root.CreateChild("Late");
    };
    root.SetActive(false);
    // The hook refers to this test's locals and must not run again once they are gone.
    m1.onDisable = nullptr;
    EXPECT_EQ(journal, (std::vector<std::string>{"First off", "Second off"}));
    EXPECT_TRUE(third.ActiveInHierarchy()) << "moved out before the walk reached it";
    Step();
    EXPECT_EQ(root.Find("Second"), nullptr);
    ASSERT_NE(root.Find("Late"), nullptr);
    EXPECT_FALSE(root.Find("Late")->ActiveInHierarchy());
}

TEST_F(EngineTest, WorldPositionAddsTheParentsTransforms) {
    auto& parent = Root("Parent");
    parent.SetLocalPosition({100, 50, 0});
    parent.SetLocalScale({2, 2, 1});
    auto& child = parent.CreateChild("Child");
    child.SetLocalPosition({10, 5, 0});
    // The parent's scale applies to the child's offset first: 100 + 10 * 2 = 120 and 50 + 5 * 2 =
    // 60.
    EXPECT_EQ(child.Position(), (Vec3{120, 60, 0}));
    parent.SetRotation(90);
    // The scaled offset (20, 10) turned by 90 degrees is (-10, 20), which added to (100, 50) gives
    // (90, 70).
    EXPECT_NEAR(child.Position().x, 90, 1e-4);
    EXPECT_NEAR(child.Position().y, 70, 1e-4);

    child.SetPosition({100, 50, 0});
    // Setting a world position goes back through the parent's transform. The point given is the
    // parent's own position, so the local one is 0.
    EXPECT_NEAR(child.LocalPosition().x, 0, 1e-4);
    EXPECT_NEAR(child.LocalPosition().y, 0, 1e-4);

    auto& other = Root("Other");
    other.SetLocalPosition({-40, 0, 0});
    child.SetPosition({0, 0, 0});
    // With true the world position is kept and the local one worked out anew: 0 - (-40) = 40.
    child.SetParent(&other, true);
    EXPECT_NEAR(child.Position().x, 0, 1e-4);
    EXPECT_NEAR(child.LocalPosition().x, 40, 1e-4);
}

TEST_F(EngineTest, FindWalksNamesAndTheDumpShowsTheTree) {
    auto& canvas = Root("Canvas");
    auto& panel = canvas.CreateChild("Panel");
    auto& ok = panel.CreateChild("OK_Btn");
    ok.AddComponent<TextLabel>();
    panel.SetActive(false);
    // The path starts below the object it is called on, whereas the scene's Find starts with the
    // root's name. Inactive objects are found as well.
    EXPECT_EQ(canvas.Find("Panel/OK_Btn"), &ok);
    EXPECT_EQ(canvas.Find("Panel/Missing"), nullptr);
    EXPECT_EQ(loop.Scenes().ActiveScene().Find("Canvas/Panel/OK_Btn"), &ok);
    EXPECT_EQ(canvas.FindDeep("OK_Btn"), &ok);
    // Two spaces per level, then the name, an inactive mark for the object's own state, its
    // components and its position.
    EXPECT_EQ(canvas.Dump(), "Canvas @(0, 0)\n  Panel (inactive) @(0, 0)\n    OK_Btn [TextLabel] @(0, 0)\n");
}

TEST_F(EngineTest, ADestroyedComponentLeavesItsObject) {
    auto& object = Root("Object");
    auto& label = object.AddComponent<TextLabel>();
    label.Destroy();
    EXPECT_EQ(object.GetComponent<TextLabel>(), &label);
    Step();
    EXPECT_EQ(object.GetComponent<TextLabel>(), nullptr);
    EXPECT_TRUE(object.Components().empty());
}

// Cancels its pending work as it goes, as a destructor's cleanup does.
class CleansUpWhenFreed : public Behaviour {
  public:
    ~CleansUpWhenFreed() override {
        // Both calls may run when the component has no object any more, so they must manage
        // without one.
        CancelInvoke();
        StopAllRoutines();
    }
};

TEST_F(EngineTest, AComponentThatOutlivesItsObjectNoLongerReachesIt) {
    struct Case {
        const char* name;
        bool componentFirst;  // the component is removed alone, its object goes a frame later
        bool held;            // someone (a completion on its way) still holds the component
    };
    const Case cases[] = {{"object destroyed, component held", false, true},
                          {"component removed, then its object, component held", true, true},
                          {"freed with its object", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& object = Root("Object");
        auto& component = object.AddComponent<CleansUpWhenFreed>();
        // Due in a second, far beyond the few steps below, so it is still pending when the
        // component is destroyed.
        component.Invoke("Later", 1, [] {});
        // A second owner keeps the component's memory alive after the tree has let go of it.
        std::shared_ptr<Component> hold = c.held ? component.shared_from_this() : nullptr;
        auto handle = MakeHandle(&component);
        if (c.componentFirst) {
            component.Destroy();
        } else {
            object.Destroy();
        }
        Step();
        if (c.componentFirst) {
            object.Destroy();
            Step();
        }
        EXPECT_FALSE(handle);
        if (!c.held) {
            // With no holder the component may be freed by now, so the reference must not be
            // touched.
            continue;
        }
        EXPECT_TRUE(component.IsDestroyed());
        EXPECT_FALSE(component.HasObject());
        EXPECT_FALSE(component.IsActiveAndEnabled());
        EXPECT_FALSE(component.IsInvoking());
        EXPECT_FALSE(component.IsInvoking("Later"));
        // A component without an object refuses a routine with id 0, as an inactive object does.
        EXPECT_EQ(component.StartRoutine(Routine{}), 0u);
        EXPECT_FALSE(component.IsRoutineRunning(1));
        // The next four calls have no result to check. They must simply return without reaching
        // for the object that is gone.
        component.CancelInvoke("Later");
        component.StopRoutine(1);
        component.SetEnabled(false);
        component.Destroy();
        hold.reset();  // the destructor's cleanup runs here
        EXPECT_EQ(loop.Invokes().Count(), 0u);
    }
}

}  // namespace
}  // namespace ludo
