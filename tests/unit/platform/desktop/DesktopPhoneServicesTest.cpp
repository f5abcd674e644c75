#include <glib.h>
#include <gtk/gtk.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/DesktopAppLinks.h"
#include "platform/desktop/DesktopIntents.h"
#include "platform/desktop/DesktopLocationService.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/desktop/DesktopPermissions.h"
#include "tests/support/LogCapture.h"
#include "tests/support/XvfbDisplay.h"

namespace ludo {
namespace {

TEST(DesktopIntentsTest, OnlyWebAddressesGoToTheDesktopAndMailCarriesTheTextEscaped) {
    std::vector<std::string> launched;
    DesktopIntents intents([&](const std::string& uri) {
        launched.push_back(uri);
        return true;
    });
    EXPECT_TRUE(intents.OpenUrl("https://example.com/a?b=c"));
    EXPECT_TRUE(intents.OpenCustomTab("http://127.0.0.1:8411/payment.html?ref=TX1"));
    EXPECT_FALSE(intents.OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(intents.OpenUrl("javascript:alert(1)"));
    EXPECT_FALSE(intents.OpenCustomTab("ludo://payment?AddCash=TX1"));
    EXPECT_TRUE(intents.MailText("Play Ludo & win: 100%"));
    EXPECT_EQ(launched, (std::vector<std::string>{"https://example.com/a?b=c",
                                                  "http://127.0.0.1:8411/payment.html?ref=TX1",
                                                  "mailto:?body=Play%20Ludo%20%26%20win%3A%20100%25"}));
    EXPECT_FALSE(intents.CallActivityMethod("makePayment", "https://pay.example/"));
    EXPECT_FALSE(intents.ShareWithPackage("text", "com.whatsapp"));
}

TEST(DesktopIntentsTest, WithoutADisplayThereIsNoChooserToShow) {
    DesktopIntents intents([](const std::string&) { return true; });
    EXPECT_FALSE(intents.ShowShareChooser("text", "Share via"));
    EXPECT_FALSE(intents.CopyText("text"));
}

GtkDialog* OpenDialogTitled(const std::string& title) {
    GtkDialog* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        auto* window = GTK_WINDOW(item->data);
        if (GTK_IS_DIALOG(window) && gtk_window_get_title(window) != nullptr &&
            title == gtk_window_get_title(window)) {
            found = GTK_DIALOG(window);
        }
    }
    g_list_free(windows);
    return found;
}

TEST(DesktopIntentsTest, TheShareChooserStillAnswersOnceTheIntentsThatOpenedItAreGone) {
    std::string error;
    ASSERT_TRUE(testing::XvfbDisplay::Shared(&error)) << error;
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    auto launched = std::make_shared<std::vector<std::string>>();
    auto intents = std::make_unique<DesktopIntents>([launched](const std::string& uri) {
        launched->push_back(uri);
        return true;
    });
    ASSERT_TRUE(intents->ShowShareChooser("Join me", "Share via"));
    GtkDialog* chooser = OpenDialogTitled("Share via");
    ASSERT_NE(chooser, nullptr);
    intents.reset();

    GtkWidget* mail = nullptr;
    for (int response = 1; response <= 3 && mail == nullptr; ++response) {
        GtkWidget* button = gtk_dialog_get_widget_for_response(chooser, response);
        if (button != nullptr && std::string(gtk_button_get_label(GTK_BUTTON(button))) == "_Mail") {
            mail = button;
        }
    }
    ASSERT_NE(mail, nullptr);
    gtk_button_clicked(GTK_BUTTON(mail));
    EXPECT_EQ(*launched, (std::vector<std::string>{"mailto:?body=Join%20me"}));
    EXPECT_EQ(OpenDialogTitled("Share via"), nullptr) << "an answer closes the chooser";
}

TEST(DesktopPermissionsTest, EveryPermissionIsGrantedUnlessTheSettingsRefuseIt) {
    DesktopPermissions permissions({"android.permission.ACCESS_FINE_LOCATION"});
    EXPECT_TRUE(permissions.HasUserAuthorizedPermission("android.permission.CAMERA"));
    std::vector<bool> answers;
    permissions.RequestUserPermission("android.permission.ACCESS_FINE_LOCATION",
                                      [&](bool granted) { answers.push_back(granted); });
    permissions.RequestUserPermission("android.permission.CAMERA",
                                      [&](bool granted) { answers.push_back(granted); });
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST(DesktopAppLinksTest, TheLinkOfTheAppsSchemeIsTakenFromTheArgumentsAndLaterLinksAreDelivered) {
    EXPECT_EQ(DesktopAppLinks::LinkFromArguments(
                  {"--headless", "https://x.example/", "ludo://payment?AddCash=T1"}, "ludo"),
              "ludo://payment?AddCash=T1");
    EXPECT_EQ(DesktopAppLinks::LinkFromArguments({"--trace", "-"}, "ludo"), "");
    DesktopAppLinks links("ludo://payment?AddCash=T1");
    EXPECT_EQ(links.AbsoluteUrl(), "ludo://payment?AddCash=T1");
    EXPECT_FALSE(links.Deliver("ludo://x"));
    std::vector<std::string> heard;
    links.OnDeepLinkActivated([&](const std::string& url) { heard.push_back(url); });
    EXPECT_TRUE(links.Deliver("ludo://payment?AddCash=T2"));
    EXPECT_EQ(heard, (std::vector<std::string>{"ludo://payment?AddCash=T2"}));
}

TEST(DesktopLocationServiceTest, WithoutGeoClueTheServiceFailsAndCanBeStartedAgain) {
    // The tests run without a system bus, so GeoClue cannot be reached.
    DesktopLocationService location;
    EXPECT_TRUE(location.IsEnabledByUser());
    EXPECT_EQ(location.GetStatus(), LocationService::Status::Stopped);
    location.Start(1, 1);
    EXPECT_EQ(location.GetStatus(), LocationService::Status::Initializing);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (location.GetStatus() == LocationService::Status::Initializing &&
           std::chrono::steady_clock::now() < deadline) {
        g_main_context_iteration(nullptr, FALSE);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(location.GetStatus(), LocationService::Status::Failed);
    location.Stop();
    EXPECT_EQ(location.GetStatus(), LocationService::Status::Stopped);
}

TEST(DesktopNotificationsTest, WithoutANotificationServiceTheNoticeGoesToTheLog) {
    DesktopNotifications notifications;
    notifications.RegisterChannel({"a_id", "Default Channel", 3, "Game Notification"});
    EXPECT_EQ(notifications.ChannelCount(), 1u);
    LogCapture log;
    const bool shown = notifications.SendNotification({"Bonus", "You won", "icon", "logo"}, "a_id");
    if (!shown) {
        EXPECT_EQ(log.Count("Notification: Bonus - You won"), 1u);
    }
}

}  // namespace
}  // namespace ludo
