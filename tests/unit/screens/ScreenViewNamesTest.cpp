/*
 * Builds the loader, its dialog and the loading text, then looks up their parts by path and
 * compares each with the view its field holds. Renaming a field or a built object without the
 * other breaks the lookup.
 */
#include <gtest/gtest.h>

#include "screens/DilogBox.h"
#include "screens/Loader.h"
#include "screens/LoadingText.h"
#include "tests/support/EngineTest.h"

namespace {

using ludo::testing::EngineTest;

// Scene dumps and tests find the built views by the names of the fields that hold them.
TEST_F(EngineTest, TheDialogsAndLoadersBuiltViewsAreNamedAfterTheirFields) {
    auto& loader = Loader::Build(Root("Loader_Obj"));
    // The dialog is taken from the loader's own object, so Loader::Build has to put both
    // components there.
    auto& dialog = *loader.Object().GetComponent<DilogBox>();
    auto& loading = LoadingText::Build(Root("LoadingText"));
    const struct {
        const ludo::ViewObject& root;
        const char* path;
        const ludo::ViewObject* held;
    } cases[] = {
        {loader.Object(), "background", &dialog.background->Object()},
        {loader.Object(), "box", dialog.box.Get()},
        {loader.Object(), "screenShot", &loader.screenShot->Object()},
        {loader.Object(), "box/rotate_transform", loader.rotate_transform.Get()},
        {loader.Object(), "box/loaing_Text", &loader.loaing_Text->Object()},
        {loading.Object(), "CloseBtn", &loading.CloseBtn->Object()},
        {loading.Object(), "loadingProgressText", &loading.loadingProgressText->Object()},
        {loading.Object(), "loadingTransform", loading.loadingTransform.Get()},
    };
    for (const auto& c : cases) {
        // Compares addresses, so a different object that happens to have the right name fails too.
        // A path such as "box/rotate_transform" also fixes the parent.
        EXPECT_EQ(c.root.Find(c.path), c.held) << c.path;
    }
}

}  // namespace
