/*
 * Builds child view objects under a parent: the other helpers go through Place for the object
 * itself and then add the component that gives it its role. The caller gets a reference or a
 * handle back for further set-up.
 */
#include "screens/ViewLayout.h"

#include "platform/engine/Image.h"

ludo::ViewObject& ViewLayout::Place(ludo::ViewObject& parent, const std::string& name, ludo::Vec2 position,
                                    ludo::Vec2 size, const char* art) {
    ludo::ViewObject& child = parent.CreateChild(name);
    child.SetLocalPosition({position.x, position.y, 0});
    child.SetSize(size);
    // An Image component exists only when art is named, so a child placed without art draws
    // nothing of its own.
    if (art != nullptr) {
        child.AddComponent<ludo::Image>().sprite.name = art;
    }
    return child;
}

ludo::Handle<ludo::TextLabel> ViewLayout::Label(ludo::ViewObject& parent, const std::string& name,
                                                ludo::Vec2 position, ludo::Vec2 size, float fontSize,
                                                const std::string& text) {
    auto& label = Place(parent, name, position, size).AddComponent<ludo::TextLabel>();
    label.fontSize = fontSize;
    label.text = text;
    return ludo::MakeHandle(&label);
}

ludo::Handle<ludo::Image> ViewLayout::Avatar(ludo::ViewObject& parent, const std::string& name,
                                             ludo::Vec2 position, ludo::Vec2 size) {
    // Naming art makes Place add the Image, which is why GetComponent is dereferenced here without
    // a check.
    auto& image = *Place(parent, name, position, size, "ProfilePlaceholder").GetComponent<ludo::Image>();
    image.mask = ludo::Image::Mask::Circle;
    return ludo::MakeHandle(&image);
}

ludo::Handle<ludo::Button> ViewLayout::MakeButton(ludo::ViewObject& parent, const std::string& name,
                                                  ludo::Vec2 position, ludo::Vec2 size, const char* art,
                                                  const char* caption) {
    ludo::ViewObject& object = Place(parent, name, position, size, art);
    if (caption != nullptr) {
        // Offset 0, 0 and the button's own size lay the caption over the whole button.
        Place(object, "Text", {0, 0}, size).AddComponent<ludo::TextLabel>().text = caption;
    }
    return ludo::MakeHandle(&object.AddComponent<ludo::Button>());
}
