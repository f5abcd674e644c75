#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "platform/desktop/WebKitModule.h"
#include "platform/webkit/DesktopWebViewFactory.h"

// The module's entry (WebKitModule::Entry), looked up by name when the program has loaded it.
extern "C" ludo::WebViewFactory* ludo_webkit_create_factory(GtkOverlay* overlay,
                                                            const ludo::WebKitModule::Settings* settings) {
    return new ludo::DesktopWebViewFactory(overlay,
                                           settings != nullptr ? *settings : ludo::WebKitModule::Settings{});
}

// WebKit sets GL up on the main thread when its first context is made: it loads the GL driver (a software
// one brings its own compiler) and starts it, which held the main thread some 40 ms longer in the frame
// that makes the web view factory. A display of the same driver started here first, off the main thread,
// leaves WebKit the driver loaded and started. The display stays: ending it would unload the driver again.
extern "C" void ludo_webkit_warm_up() {
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display != EGL_NO_DISPLAY) {
        eglInitialize(display, nullptr, nullptr);
    }
}
