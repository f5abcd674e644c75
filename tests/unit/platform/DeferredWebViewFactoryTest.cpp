#include "platform/DeferredWebViewFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/HeadlessWebViewFactory.h"

namespace ludo::testing {
namespace {

constexpr const char* kLobby = "http://127.0.0.1:1/index.html";

WebViewOptions Page(const std::string& url, bool visible = false) {
    WebViewOptions options;
    options.initialUrl = url;
    options.visible = visible;
    return options;
}

class DeferredWebViewFactoryTest : public ::testing::Test {
  protected:
    std::shared_ptr<HeadlessWebViewFactory> platform = std::make_shared<HeadlessWebViewFactory>();
    DeferredWebViewFactory factory;
};

TEST_F(DeferredWebViewFactoryTest, NotReadyUntilThePlatformsFactoryComesAndNoneMeansNoViews) {
    EXPECT_FALSE(factory.Ready());
    EXPECT_EQ(factory.Create(Page(kLobby)), nullptr);
    factory.Resolve(nullptr);
    EXPECT_TRUE(factory.Ready());
    EXPECT_EQ(factory.Create(Page(kLobby)), nullptr);
}

TEST_F(DeferredWebViewFactoryTest, APageAskedForAheadLoadsHiddenOnceTheViewsComeAndIsHandedOnOnce) {
    factory.Prepare(Page(kLobby));
    // Asking again for the same page makes no second view.
    factory.Prepare(Page(kLobby));
    EXPECT_TRUE(platform->created.empty());
    factory.Resolve(platform);
    ASSERT_EQ(platform->created.size(), 1u);
    const auto prepared = platform->created[0];
    EXPECT_EQ(prepared->loads, std::vector<std::string>{kLobby});
    EXPECT_FALSE(prepared->Options().visible);

    // The lobby asks for its page with its own options: it gets the loaded view, not a new load.
    WebViewOptions lobby = Page(kLobby);
    lobby.scrolling = false;
    EXPECT_EQ(factory.Create(lobby), prepared);
    EXPECT_FALSE(prepared->Options().scrolling);
    EXPECT_EQ(prepared->loads.size(), 1u);
    // Only once: the next visit of the lobby has a view of its own.
    const auto next = factory.Create(lobby);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, prepared);
    EXPECT_EQ(platform->created.size(), 2u);
}

TEST_F(DeferredWebViewFactoryTest, AViewPreparedForAnotherPageIsDisposedInsteadOfHandedOut) {
    factory.Resolve(platform);
    factory.Prepare(Page(kLobby));
    factory.Prepare(Page("http://127.0.0.1:1/dashboard.html"));
    ASSERT_EQ(platform->created.size(), 2u);
    EXPECT_TRUE(platform->created[0]->IsDisposed());

    const auto view = factory.Create(Page(kLobby, true));
    EXPECT_TRUE(platform->created[1]->IsDisposed());
    ASSERT_EQ(platform->created.size(), 3u);
    EXPECT_EQ(view, platform->created[2]);
    EXPECT_TRUE(platform->created[2]->Options().visible);
}

TEST_F(DeferredWebViewFactoryTest, AFactoryMadeLaterIsMadeOnceAndOnlyWhenAViewIsFirstWanted) {
    int made = 0;
    factory.ResolveLater([&] {
        ++made;
        return platform;
    });
    // Ready at once, so that nothing waits, yet nothing is made while no view is wanted.
    EXPECT_TRUE(factory.Ready());
    EXPECT_EQ(made, 0);
    const auto first = factory.Create(Page(kLobby, true));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_NE(factory.Create(Page(kLobby, true)), nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(platform->created.size(), 2u);
}

TEST_F(DeferredWebViewFactoryTest, APageAskedForAheadHasTheLaterFactoryMadeAtOnceAndNoneMeansNoViews) {
    factory.Prepare(Page(kLobby));
    int made = 0;
    factory.ResolveLater([&] {
        ++made;
        return platform;
    });
    EXPECT_EQ(made, 1);
    ASSERT_EQ(platform->created.size(), 1u);
    EXPECT_EQ(platform->created[0]->loads, std::vector<std::string>{kLobby});
    EXPECT_FALSE(platform->created[0]->Options().visible);
    EXPECT_EQ(factory.Create(Page(kLobby)), platform->created[0]);

    // A platform that turns out to have no factory after all is asked once and gives no views.
    DeferredWebViewFactory none;
    int asked = 0;
    none.ResolveLater([&] {
        ++asked;
        return std::shared_ptr<WebViewFactory>();
    });
    EXPECT_EQ(none.Create(Page(kLobby)), nullptr);
    EXPECT_EQ(none.Create(Page(kLobby)), nullptr);
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace ludo::testing
