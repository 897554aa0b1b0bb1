// Start-up time and peak memory of two programs, run alternately on the X server of DISPLAY.
//
//   startup_bench [--runs N] PROGRAM BASELINE
//
// Start-up is the time from just before exec to the first frame on screen: the moment a pixel of
// the window's light-green background (client pixel 2, 70 of a window whose client area stands
// at 3, 215, as both programs place it) shows on the screen. The bench learns of each change of
// the screen from the X server's DAMAGE events and reads the pixel only then, so it puts no load
// of its own on the server while the programs start. Peak memory is the child's maximum
// resident set, read from wait4 after it has been idle for a moment and is then ended.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int probeX = 3 + 2;
constexpr int probeY = 215 + 70;
constexpr std::uint32_t green = 0x80FF80;
constexpr auto settle = std::chrono::milliseconds(300);
constexpr auto giveUp = std::chrono::seconds(20);

struct Sample {
    double startupMs = 0;
    long peakKiB = 0;
};

std::uint32_t screenPixel(xcb_connection_t* connection, xcb_window_t root)
{
    auto cookie
        = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, probeX, probeY, 1, 1, ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, nullptr);
    if (!reply)
        return 0;
    std::uint32_t pixel = 0;
    std::memcpy(
        &pixel, xcb_get_image_data(reply), std::min<int>(4, xcb_get_image_data_length(reply)));
    std::free(reply);
    return pixel & 0xFFFFFF;
}

// Waits until the probe pixel is green (or, with wantGreen false, is not), looking again at each
// change of the screen that DAMAGE reports.
bool waitUntil(xcb_connection_t* connection, xcb_window_t root, xcb_damage_damage_t damage,
    std::uint8_t damageEvent, bool wantGreen)
{
    const auto deadline = Clock::now() + giveUp;
    while (Clock::now() < deadline) {
        xcb_damage_subtract(connection, damage, XCB_NONE, XCB_NONE);
        if ((screenPixel(connection, root) == green) == wantGreen)
            return true;
        // Sleep until the next change of the screen, or a moment at most.
        const int fd = xcb_get_file_descriptor(connection);
        for (;;) {
            xcb_generic_event_t* event = xcb_poll_for_event(connection);
            if (!event) {
                pollfd wait { fd, POLLIN, 0 };
                if (poll(&wait, 1, 50) <= 0)
                    break;
                continue;
            }
            const bool damaged = (event->response_type & 0x7f) == damageEvent + XCB_DAMAGE_NOTIFY;
            std::free(event);
            if (damaged)
                break;
        }
    }
    return false;
}

struct Screen {
    xcb_connection_t* connection;
    xcb_window_t root;
    xcb_damage_damage_t damage;
    std::uint8_t damageEvent;
};

bool runOnce(const Screen& screen, const char* program, Sample& sample)
{
    const auto waitUntil = [&](bool wantGreen) {
        return ::waitUntil(
            screen.connection, screen.root, screen.damage, screen.damageEvent, wantGreen);
    };
    if (!waitUntil(false)) {
        std::fprintf(
            stderr, "startup_bench: the probe pixel stays green; is another window there?\n");
        return false;
    }
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    const bool shown = waitUntil(true);
    const auto shownAt = Clock::now();
    std::this_thread::sleep_for(settle);
    kill(child, SIGTERM);
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    if (!shown) {
        std::fprintf(stderr, "startup_bench: %s showed no window\n", program);
        return false;
    }
    sample.startupMs = std::chrono::duration<double, std::milli>(shownAt - start).count();
    sample.peakKiB = usage.ru_maxrss;
    return true;
}

template <typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 15;
    std::vector<const char*> programs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else
            programs.push_back(argv[i]);
    }
    if (programs.size() != 2 || runs < 1) {
        std::fprintf(stderr, "usage: startup_bench [--runs N] PROGRAM BASELINE\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startup_bench: cannot connect to the X server of DISPLAY\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_query_extension_reply_t* extension
        = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!extension || !extension->present) {
        std::fprintf(stderr, "startup_bench: the X server has no DAMAGE extension\n");
        return 1;
    }
    std::free(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    const xcb_damage_damage_t damage = xcb_generate_id(connection);
    xcb_damage_create(connection, damage, root, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    const Screen screen { connection, root, damage, extension->first_event };

    // One unmeasured run of each warms the file and font caches.
    Sample warm;
    for (const char* program : programs) {
        if (!runOnce(screen, program, warm))
            return 1;
    }
    std::vector<Sample> samples[2];
    for (int run = 0; run < runs; ++run) {
        for (int which = 0; which < 2; ++which) {
            // Alternate which of the two goes first, so neither always follows the other.
            const int index = run % 2 ? 1 - which : which;
            Sample sample;
            if (!runOnce(screen, programs[index], sample))
                return 1;
            samples[index].push_back(sample);
        }
    }

    double startup[2];
    long peak[2];
    for (int i = 0; i < 2; ++i) {
        std::vector<double> ms;
        std::vector<long> kib;
        for (const Sample& s : samples[i]) {
            ms.push_back(s.startupMs);
            kib.push_back(s.peakKiB);
        }
        startup[i] = median(ms);
        peak[i] = median(kib);
        std::printf(
            "%-40s start-up median %7.1f ms (min %.1f, max %.1f), peak RSS median %6ld KiB\n",
            programs[i], startup[i], *std::min_element(ms.begin(), ms.end()),
            *std::max_element(ms.begin(), ms.end()), peak[i]);
    }
    std::printf("ratio over %d alternated runs: start-up %.3f, peak memory %.3f\n", runs,
        startup[0] / startup[1], double(peak[0]) / double(peak[1]));
    xcb_disconnect(connection);
    return 0;
}
