#pragma once

#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/Vector.h"
#include "platform/engine/ViewObject.h"

// The small steps the screens' layouts are made of. Positions are pixels from the parent's centre with
// y pointing up, on a 1080 x 1920 portrait screen; art is named and drawn by the renderer.
class ViewLayout {
  public:
    // A child at `position` with `size`, showing the art `art` when one is named.
    static ludo::ViewObject& Place(ludo::ViewObject& parent, const std::string& name, ludo::Vec2 position,
                                   ludo::Vec2 size, const char* art = nullptr);
    static ludo::Handle<ludo::TextLabel> Label(ludo::ViewObject& parent, const std::string& name,
                                               ludo::Vec2 position, ludo::Vec2 size, float fontSize,
                                               const std::string& text = {});
    // A profile picture: the placeholder until a picture comes, every picture cut round to its frame.
    static ludo::Handle<ludo::Image> Avatar(ludo::ViewObject& parent, const std::string& name,
                                            ludo::Vec2 position, ludo::Vec2 size);
    // A button with its art and, when a caption is given, a label child "Text" that carries it.
    static ludo::Handle<ludo::Button> MakeButton(ludo::ViewObject& parent, const std::string& name,
                                                 ludo::Vec2 position, ludo::Vec2 size, const char* art,
                                                 const char* caption = nullptr);
};
