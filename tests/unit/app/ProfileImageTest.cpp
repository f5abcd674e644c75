#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "platform/engine/Image.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPictures.h"

namespace {

using Reply = ludo::LocalHttpServer::Reply;
using namespace std::chrono_literals;

// The profile-picture cache of the root against a real picture host on the loopback address.
class ProfileImageTest : public ludo::testing::EngineTest {
  protected:
    void SetUp() override {
        ASSERT_NE(server.Port(), 0);
        caller = &Root("Caller").AddComponent<ludo::Behaviour>();
        Step();
    }
    static Reply Picture(int width, int height, std::uint8_t shade, std::chrono::milliseconds delay = 0ms) {
        Reply reply =
            Reply::Text(200,
                        ludo::TestPictures::Png(width, height, 4,
                                                ludo::TestPictures::Solid(width, height, {shade, 0, 0, 255})),
                        "image/png");
        reply.delay = delay;
        return reply;
    }
    ludo::Image& NewImage(const std::string& name = "Pic_Image") {
        return Root(name).AddComponent<ludo::Image>();
    }
    void Load(ludo::Image& image, const std::string& url) {
        GameManager::LoadProfileImage(*caller, url, ludo::MakeHandle(&image));
    }
    // The red shade of the picture an image shows; -1 without a picture.
    static int Shade(const ludo::Image& image) {
        const auto& picture = image.sprite.picture;
        return picture && !picture->rgba.empty() ? picture->rgba[0] : -1;
    }
    bool Placeholder(const ludo::Image& image) const { return image.sprite == root.profilePlaceholder; }
    void Frames(std::chrono::milliseconds duration) {
        const auto until = std::chrono::steady_clock::now() + duration;
        StepUntil([&] { return std::chrono::steady_clock::now() >= until; });
    }

    GameManager& root = Root("GameManager").AddComponent<GameManager>();
    ludo::LocalHttpServer server;
    ludo::Behaviour* caller = nullptr;
    ludo::LogCapture log;
};

TEST_F(ProfileImageTest, OverlappingAndLaterRequestsForOneAddressDownloadOnce) {
    server.Route("/a.png", Picture(3, 2, 200, 100ms));
    ludo::Image& first = NewImage();
    ludo::Image& second = NewImage();
    Load(first, server.Url("/a.png"));
    Load(second, server.Url("/a.png"));
    EXPECT_TRUE(Placeholder(first)) << "while the picture is on its way";
    ASSERT_TRUE(StepUntil([&] { return Shade(first) == 200 && Shade(second) == 200; }));
    ludo::Image& third = NewImage();
    Load(third, server.Url("/a.png"));
    EXPECT_EQ(Shade(third), 200) << "a cached picture shows at once";
    EXPECT_EQ(server.RequestCount("/a.png"), 1u);
    ASSERT_EQ(root.Players_ImageData.size(), 1u);
    EXPECT_EQ(root.Players_ImageData[0].uri, server.Url("/a.png"));
}

TEST_F(ProfileImageTest, AFailedDownloadIsLoggedLeavesThePlaceholderAndIsTriedAgainLater) {
    server.Route("/face.png", Picture(2, 2, 90));
    server.Route("/gone.png", Reply::Text(404, "no such picture"));
    ludo::Image& image = NewImage();
    Load(image, server.Url("/face.png"));
    ASSERT_TRUE(StepUntil([&] { return Shade(image) == 90; }));
    Load(image, server.Url("/gone.png"));
    ASSERT_TRUE(StepUntil([&] { return log.CountStartingWith("Image Does not Download") == 1; }));
    Steps(2);
    EXPECT_TRUE(Placeholder(image)) << "not the previous player's face";
    EXPECT_EQ(root.Players_ImageData.size(), 1u);
    Load(image, server.Url("/gone.png"));
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount("/gone.png") == 2; }));
}

TEST_F(ProfileImageTest, APictureThatArrivesAfterItsImageMovedOnIsDropped) {
    server.Route("/slow.png", Picture(2, 2, 10, 300ms));
    server.Route("/fast.png", Picture(2, 2, 20));
    ludo::Image& image = NewImage();
    ludo::Image& rebuilt = NewImage("Rebuilt");
    Load(image, server.Url("/slow.png"));
    Load(rebuilt, server.Url("/slow.png"));
    Load(image, server.Url("/fast.png"));
    ASSERT_TRUE(StepUntil([&] { return Shade(image) == 20; }));
    rebuilt.Object().Destroy();
    ASSERT_TRUE(StepUntil([&] { return root.Players_ImageData.size() == 2; }));
    Steps(3);
    EXPECT_EQ(Shade(image), 20) << "the slow picture came last but was asked for first";
}

TEST_F(ProfileImageTest, AnAddressThatCannotBeFetchedShowsThePlaceholder) {
    server.Route("/a.png", Picture(2, 2, 50));
    ludo::Image& cached = NewImage();
    Load(cached, server.Url("/a.png"));
    ASSERT_TRUE(StepUntil([&] { return Shade(cached) == 50; }));
    for (const std::string url : {"", "/a.png", "ftp://127.0.0.1/a.png", "file:///etc/passwd", "a.png"}) {
        ludo::Image& image = NewImage();
        image.sprite.name = "Previous";
        Load(image, url);
        EXPECT_TRUE(Placeholder(image)) << url;
    }
    Frames(100ms);
    EXPECT_EQ(server.RequestCount("/a.png"), 1u);
}

TEST_F(ProfileImageTest, PicturesAreDecodedWithinTheAvatarLimits) {
    server.Route("/huge.png", Picture(GameManager::kProfilePictureLimits.maxWidth + 1, 1, 70));
    ludo::Image& image = NewImage();
    Load(image, server.Url("/huge.png"));
    ASSERT_TRUE(StepUntil([&] { return log.CountStartingWith("Image Does not Download") == 1; }));
    EXPECT_TRUE(Placeholder(image));
    EXPECT_TRUE(root.Players_ImageData.empty());
}

TEST_F(ProfileImageTest, TheCacheKeepsTheMostRecentlyUsedPictures) {
    const std::size_t count = GameManager::kProfileCacheLimit + 1;
    for (std::size_t i = 0; i < count; ++i) {
        server.Route("/p" + std::to_string(i) + ".png", Picture(1, 1, static_cast<std::uint8_t>(i)));
    }
    ludo::Image& image = NewImage();
    for (std::size_t i = 0; i < count; ++i) {
        Load(image, server.Url("/p" + std::to_string(i) + ".png"));
        ASSERT_TRUE(StepUntil([&] { return Shade(image) == static_cast<int>(i); })) << i;
        if (i == 0) {
            continue;
        }
        // The first picture is used again each time, so the second one is the oldest when one must go.
        Load(image, server.Url("/p0.png"));
        ASSERT_EQ(Shade(image), 0);
    }
    EXPECT_EQ(root.Players_ImageData.size(), GameManager::kProfileCacheLimit);
    Load(image, server.Url("/p0.png"));
    EXPECT_EQ(server.RequestCount("/p0.png"), 1u);
    Load(image, server.Url("/p1.png"));
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount("/p1.png") == 2; }));
}

}  // namespace
