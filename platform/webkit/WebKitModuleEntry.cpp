#include "platform/desktop/WebKitModule.h"
#include "platform/webkit/DesktopWebViewFactory.h"

// The module's entry (WebKitModule::Entry), looked up by name when the program has loaded it.
extern "C" ludo::WebViewFactory* ludo_webkit_create_factory(GtkOverlay* overlay,
                                                            const ludo::WebKitModule::Settings* settings) {
    return new ludo::DesktopWebViewFactory(overlay,
                                           settings != nullptr ? *settings : ludo::WebKitModule::Settings{});
}
