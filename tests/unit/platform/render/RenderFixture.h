#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Image.h"
#include "platform/render/ViewRenderer.h"
#include "tests/support/EngineTest.h"

namespace ludo::testing {

// A 200 x 200 layout drawn 1:1 with the test art folder, and a way to read pixels back. Device pixel
// (x, y) shows layout point (x, 200 - y), because the layout's y points up.
class RenderTest : public EngineTest {
  protected:
    struct Rgba {
        int r = 0;
        int g = 0;
        int b = 0;
        int a = 0;
    };

    void SetUp() override { loop.SetScreenSize({200, 200}); }

    ViewObject& Box(ViewObject& parent, const std::string& name, Vec3 position, Vec2 size, Color color) {
        ViewObject& object = parent.CreateChild(name);
        object.SetLocalPosition(position);
        object.SetSize(size);
        object.AddComponent<Image>().color = color;
        return object;
    }
    // A black backdrop over the whole layout, for the tests' objects to sit on.
    ViewObject& Backdrop() {
        ViewObject& root = Root("Backdrop");
        root.SetLocalPosition({100, 100, 0});
        root.SetSize({200, 200});
        root.AddComponent<Image>().color = {0, 0, 0, 1};
        return root;
    }
    void Render(int width = 200, int height = 200) { surface = renderer.RenderSurface(loop, width, height); }
    Rgba Pixel(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        const std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
        const int a = static_cast<int>(p >> 24);
        auto straight = [a](std::uint32_t c) { return a == 0 ? 0 : static_cast<int>(c * 255 / a); };
        return {straight((p >> 16) & 0xff), straight((p >> 8) & 0xff), straight(p & 0xff), a};
    }

    ViewRenderer renderer{LUDO_SOURCE_DIR "/tests/fixtures/render"};
    SurfacePtr surface;
};

}  // namespace ludo::testing
