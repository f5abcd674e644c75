/*
 * Builds six board views, each on its own root, and checks that looking up a child by path gives
 * the very object that the view's field holds. The cases sit in one table of root, path and
 * expected pointer, walked by a single loop, so a renamed child or a field bound to another object
 * fails with its path in the message.
 */
#include <gtest/gtest.h>

#include "board/Alert.h"
#include "board/AlertMessaging.h"
#include "board/CountAndTimer.h"
#include "board/EffectAnimation.h"
#include "board/MessageBox.h"
#include "board/SenderCell.h"
#include "tests/support/EngineTest.h"

namespace {

using ludo::testing::EngineTest;

// Scene dumps and tests find the built views by the names of the fields that hold them.
TEST_F(EngineTest, TheBoardsBuiltViewsAreNamedAfterTheirFields) {
    auto& alert = Quorvel::Tournament_Ludo::Alert::Build(Root("alert_Obj"));
    auto& counter = CountAndTimer::Build(Root("countAndTime_Obj"));
    auto& notices = AlertMessaging::Build(Root("MessageBox_Obj"));
    auto& banner = MessageBox::Build(Root("MessageBox"));
    auto& sender = SenderCell::Build(Root("SenderCell"));
    auto& effects = EffectAnimation::Build(Root("Effects"));
    // Content and Effect_2 refer to view objects themselves, so Get() is enough; the other fields
    // refer to components, whose Object() gives the view object to compare.
    const struct {
        const ludo::ViewObject& root;
        const char* path;
        const ludo::ViewObject* held;
    } cases[] = {
        {alert.Object(), "box/header_Text", &alert.header_Text->Object()},
        {alert.Object(), "box/message_Text", &alert.message_Text->Object()},
        {alert.Object(), "box/ok_btn", &alert.ok_btn->Object()},
        {alert.Object(), "box/close_btn", &alert.close_btn->Object()},
        {counter.Object(), "text", &counter.text->Object()},
        {counter.Object(), "value", &counter.value->Object()},
        {notices.Object(), "Content", notices.Content.Get()},
        {banner.Object(), "text_message", &banner.text_message->Object()},
        {sender.Object(), "img", &sender.img->Object()},
        {sender.Object(), "text", &sender.text->Object()},
        {effects.Object(), "Effect_2", effects.Effect_2.Get()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.root.Find(c.path), c.held) << c.path;
    }
}

}  // namespace
