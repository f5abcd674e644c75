// The peer of the lobby page in bench_startup: a page in a WebKitGTK view that fills a window, as a
// program of WebKitGTK's own shows it (an ephemeral context with the web process in its sandbox, as the
// client's). It prints "drawn" at its first draw after the page finished loading, and ends. It links
// WebKitGTK and nothing else.
//
//   peer_webkit_page URL

#include <webkit2/webkit2.h>

#include <cstdio>

namespace {

bool pageFinished = false;

void OnPageLoad(WebKitWebView* /*view*/, WebKitLoadEvent event, void* /*data*/) {
    pageFinished = pageFinished || event == WEBKIT_LOAD_FINISHED;
}

int OnPageDrawn(GtkWidget* /*view*/, cairo_t* /*cr*/, void* /*data*/) {
    if (pageFinished) {
        std::printf("drawn\n");
        std::fflush(stdout);
        gtk_main_quit();
    }
    return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: peer_webkit_page URL\n");
        return 2;
    }
    gtk_init(nullptr, nullptr);
    WebKitWebContext* context = webkit_web_context_new_ephemeral();
    webkit_web_context_set_sandbox_enabled(context, TRUE);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 540, 960);
    GtkWidget* view = webkit_web_view_new_with_context(context);
    g_signal_connect(view, "load-changed", G_CALLBACK(OnPageLoad), nullptr);
    g_signal_connect_after(view, "draw", G_CALLBACK(OnPageDrawn), nullptr);
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
    gtk_widget_show_all(window);
    gtk_main();
    g_object_unref(context);
    return 0;
}
