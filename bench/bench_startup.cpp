// The time to the first frame: from the start of the windowed client (at the splash, no server needed
// for its first frame) to the trace's "firstFrame" line, beside a bare GTK window's time from its start
// to its first draw, both on the same private X server in the same run. Medians of five starts each.
// Goal: the client within 1.5 times the bare window's time.
//
//   bench_startup            the measurement
//   bench_startup --bare     the bare window (the peer): prints "drawn" at its first draw and ends

#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/XvfbDisplay.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int OnDraw(GtkWidget* /*widget*/, cairo_t* cr, void* /*data*/) {
    cairo_set_source_rgb(cr, 0.16, 0.09, 0.27);
    cairo_paint(cr);
    std::printf("drawn\n");
    std::fflush(stdout);
    gtk_main_quit();
    return TRUE;
}

int BareWindow() {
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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Seconds from the bare window's start to its first draw; negative when it never drew.
double BareStart(const std::string& self) {
    const auto start = Clock::now();
    ludo::ChildProcess bare(self, {"--bare"}, "/dev/null");
    const auto line = bare.ReadLine();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    bare.Wait(10s);
    return line && *line == "drawn" ? seconds : -1;
}

// Seconds from the client's start to its trace's first-frame line; negative when none came in time.
double ClientStart(const std::filesystem::path& dir, int run) {
    const auto data = dir / ("data-" + std::to_string(run));
    const auto trace = dir / ("trace-" + std::to_string(run) + ".jsonl");
    ludo::ChildProcess::Options options;
    options.program = std::string(LUDO_BINARY_DIR) + "/client/ludo-client";
    options.args = {"--environment", "DevLocal",    "--rest-host",  "http://127.0.0.1:9",
                    "--data-dir",    data.string(), "--trace",      trace.string(),
                    "--size",        "540x960",     "--exit-after", "20"};
    options.environment = {"NO_AT_BRIDGE=1"};
    const auto start = Clock::now();
    ludo::ChildProcess client(options);
    while (Clock::now() - start < 20s) {
        if (ludo::testing::FileText::Read(trace).find("\"firstFrame\"") != std::string::npos) {
            return std::chrono::duration<double>(Clock::now() - start).count();
        }
        std::this_thread::sleep_for(1ms);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--bare") {
        return BareWindow();
    }
    std::string error;
    if (ludo::testing::XvfbDisplay::Shared(&error) == nullptr) {
        std::fprintf(stderr, "no X server: %s\n", error.c_str());
        return 1;
    }
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const auto dir =
        std::filesystem::temp_directory_path() / ("ludo-bench-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::vector<double> bare;
    std::vector<double> ours;
    for (int run = 0; run < 5; ++run) {
        bare.push_back(BareStart(self));
        ours.push_back(ClientStart(dir, run));
    }
    std::filesystem::remove_all(dir);
    const double peer = Median(bare);
    const double figure = Median(ours);
    if (peer <= 0 || figure <= 0) {
        std::fprintf(stderr, "a start did not reach its first frame\n");
        return 1;
    }
    std::printf("first frame: client %.0f ms, bare GTK window %.0f ms, ratio %.2f (goal <= 1.5): %s\n",
                figure * 1000, peer * 1000, figure / peer, figure <= 1.5 * peer ? "met" : "missed");
    return 0;
}
