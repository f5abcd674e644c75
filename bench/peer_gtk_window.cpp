// The peer of the client's first frame in bench_startup: a bare GTK window of the client's size that
// prints "drawn" at its first draw and ends. It links GTK and nothing else, so that its start is GTK's
// own and not that of the libraries a benchmark program brings.

#include <gtk/gtk.h>

#include <cstdio>

namespace {

int OnDraw(GtkWidget* /*widget*/, cairo_t* cr, void* /*data*/) {
    cairo_set_source_rgb(cr, 0.16, 0.09, 0.27);
    cairo_paint(cr);
    std::printf("drawn\n");
    std::fflush(stdout);
    gtk_main_quit();
    return TRUE;
}

}  // namespace

int main() {
    gtk_init(nullptr, nullptr);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 540, 960);
    GtkWidget* area = gtk_drawing_area_new();
    gtk_container_add(GTK_CONTAINER(window), area);
    g_signal_connect(area, "draw", G_CALLBACK(OnDraw), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
