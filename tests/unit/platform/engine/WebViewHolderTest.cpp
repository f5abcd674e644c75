/*
 * Runs a WebViewHolder against a headless web view factory and checks how its options, its
 * rectangle and the life of its object reach the view. Each test puts a holder on a ViewObject and
 * calls Step(), the frame in which the view is made and later option changes are passed on. What
 * the platform side received is then read from the views listed in factory->created.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/WebViewHolder.h"
#include "platform/headless/HeadlessWebViewFactory.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ScopedPlatformServices.h"

namespace ludo::testing {
namespace {

class WebViewHolderTest : public EngineTest {
  protected:
    std::shared_ptr<HeadlessWebViewFactory> factory = std::make_shared<HeadlessWebViewFactory>();
    // Initialised from factory, so it has to stay declared after it.
    ScopedPlatformServices services{{.webViews = factory}};
};

TEST_F(WebViewHolderTest, TheViewIsMadeAtStartWithTheOptionsAndTheRectangleOfTheHolder) {
    ViewObject& canvas = Root("Canvas");
    canvas.SetLocalPosition({540, 960, 0});
    ViewObject& object = canvas.CreateChild("web");
    object.SetLocalPosition({0, -160, 0});
    object.SetSize({1080, 1600});
    object.SetPivot({0.5f, 0});
    auto& holder = object.AddComponent<WebViewHolder>();
    holder.options.initialUrl = "http://127.0.0.1:1/index.html";
    int told = 0;
    holder.OnInitialized(holder, [&] { ++told; });
    Step();
    Step();
    ASSERT_EQ(factory->created.size(), 1u);
    HeadlessWebView& view = *factory->created[0];
    EXPECT_EQ(view.loads, (std::vector<std::string>{"http://127.0.0.1:1/index.html"}));
    // The pivot lands at (540, 960 - 160) = (540, 800). Half of the width of 1080 lies to its left
    // and nothing below it, which gives x = 0 and y = 800.
    EXPECT_EQ(view.CurrentFrame(), (WebView::Frame{0, 800, 1080, 1600}));
    EXPECT_EQ(told, 1);

    holder.options.scrolling = false;
    canvas.SetLocalScale({0.5f, 0.5f, 1});
    Step();
    EXPECT_FALSE(view.Options().scrolling);
    EXPECT_EQ(view.CurrentFrame().width, 540);
    // A later first page is no navigation.
    holder.options.initialUrl = "http://127.0.0.1:1/other.html";
    Step();
    EXPECT_EQ(view.loads.size(), 1u);
    EXPECT_EQ(told, 1);
}

TEST_F(WebViewHolderTest, TheViewShowsOnlyWhileTheHolderIsActiveAndGoesWithIt) {
    ViewObject& object = Root("web");
    auto& holder = object.AddComponent<WebViewHolder>();
    Step();
    HeadlessWebView& view = *factory->created.at(0);
    EXPECT_TRUE(view.Options().visible);
    // Switching the object off or on shows in the view at once, without a Step(); the option
    // changed further down is checked only after one.
    object.SetActive(false);
    EXPECT_FALSE(view.Options().visible);
    object.SetActive(true);
    EXPECT_TRUE(view.Options().visible);
    holder.options.visible = false;
    Step();
    EXPECT_FALSE(view.Options().visible);
    object.Destroy();
    Step();
    // The reference is read after the object is gone, so this relies on the factory's list keeping
    // the view.
    EXPECT_TRUE(view.IsDisposed());
}

TEST_F(WebViewHolderTest, AFinishedLoadBeforeAnyoneListensIsToldToTheFirstListener) {
    ViewObject& object = Root("web");
    auto& holder = object.AddComponent<WebViewHolder>();
    holder.options.initialUrl = "http://127.0.0.1:1/";
    Step();
    int finished = 0;
    holder.webView->OnLoadProgress([&](WebViewLoadKind kind, const std::string&) {
        finished += kind == WebViewLoadKind::Finished ? 1 : 0;
    });
    // The load finished during Step(), before this listener existed, so registering it must itself
    // deliver the news. The second listener finds it already handed over and the count stays at 1.
    EXPECT_EQ(finished, 1);
    holder.webView->OnLoadProgress([&](WebViewLoadKind kind, const std::string&) {
        finished += kind == WebViewLoadKind::Finished ? 1 : 0;
    });
    EXPECT_EQ(finished, 1);
}

TEST_F(WebViewHolderTest, WithoutAPlatformWebViewTheHolderSaysSo) {
    PlatformServices::Current().webViews = nullptr;
    ViewObject& object = Root("web");
    auto& holder = object.AddComponent<WebViewHolder>();
    // A holder that has not started yet does not know that the view is missing.
    EXPECT_FALSE(holder.Unavailable());
    Step();
    EXPECT_TRUE(holder.Unavailable());
    EXPECT_FALSE(holder.IsInitialized());
}

}  // namespace
}  // namespace ludo::testing
