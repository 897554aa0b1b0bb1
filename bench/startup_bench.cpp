// Start-up time and peak memory of two programs, run in turn on the X server of DISPLAY.
//
//   startup_bench [--runs N] PROGRAM BASELINE
//
// Start-up is the time from just before fork and exec to the program's first frame: the first
// DAMAGE event on a top-level window that appeared after the fork after which that window shows
// its light-green background at client pixel (2, 70), which both programs have. The bench asks
// the X server for the creation of every top-level window (SubstructureNotify on the root) and
// puts a DAMAGE object on each as it is created, before the program can draw into it; then it
// sleeps in poll until an event comes, so it puts no load of its own on the server or the machine
// while the programs start. Now and then the toolkit's first drawing into a new window is a
// black one, just before the real frame: that is not the window yet, and the bench says in how
// many runs it came first.
//
// Every child gets the same environment, the bench's own, with standard input from /dev/null.
// Run it as a desktop session would (scripts/bench.sh: inside dbus-run-session, with an
// XDG_RUNTIME_DIR): without a session bus address every Qt program on a display with D-Bus
// autolaunch starts dbus-launch to look for one, 4 to 8 ms more to the first frame here, which
// both programs pay and which pulls their ratio towards 1.
//
// The two run in turn, A B B A A B ..., so neither always follows the other; a pause after each
// lets the X server and the session bus finish with the program just ended. Reported per
// program: the median start-up, the median processor time (user + system, from wait4, of a
// program that was idle after its first frame) and the median peak resident set; and the median
// of the ratios of the pairs (each run of A over the run of B next to it), which holds when the
// machine's speed drifts during the call.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int probeX = 2;
constexpr int probeY = 70;
constexpr std::uint32_t green = 0x80FF80;
constexpr auto settle = std::chrono::milliseconds(300);
constexpr auto quietGap = std::chrono::milliseconds(150);
constexpr auto giveUp = std::chrono::seconds(20);

struct Sample {
    double startupMs = 0;
    double firstDamageMs = 0;
    double cpuMs = 0;
    long peakKiB = 0;
};

struct Server {
    xcb_connection_t* connection;
    xcb_window_t root;
    std::uint8_t damageEvent;
};

std::uint32_t windowPixel(const Server& server, xcb_window_t window)
{
    auto cookie = xcb_get_image(
        server.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, probeX, probeY, 1, 1, ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(server.connection, cookie, nullptr);
    if (!reply)
        return 0;
    std::uint32_t pixel = 0;
    std::memcpy(
        &pixel, xcb_get_image_data(reply), std::min<int>(4, xcb_get_image_data_length(reply)));
    std::free(reply);
    return pixel & 0xFFFFFF;
}

// Events left from the run before (the end of its windows) are not this run's.
void drainEvents(const Server& server)
{
    std::free(xcb_get_input_focus_reply(
        server.connection, xcb_get_input_focus(server.connection), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(server.connection))
        std::free(event);
}

struct Frames {
    xcb_window_t window = XCB_NONE;
    Clock::time_point firstDamage; // the first drawing into a new window, whatever it showed
    Clock::time_point shown; // the first frame with the window's green at the probe
};

// Waits until a window created since the call began shows its green at the probe pixel, looking
// at each DAMAGE on such a window; the damage is taken away before the pixel is read, so a frame
// drawn meanwhile reports again.
bool waitForFirstFrame(
    const Server& server, std::vector<xcb_damage_damage_t>& damages, Frames& frames)
{
    const auto deadline = Clock::now() + giveUp;
    const int fd = xcb_get_file_descriptor(server.connection);
    while (Clock::now() < deadline) {
        xcb_generic_event_t* event = xcb_poll_for_event(server.connection);
        if (!event) {
            if (xcb_connection_has_error(server.connection))
                return false;
            pollfd wait { fd, POLLIN, 0 };
            poll(&wait, 1, 1000);
            continue;
        }
        const auto at = Clock::now();
        const int type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            const xcb_damage_damage_t damage = xcb_generate_id(server.connection);
            xcb_damage_create(
                server.connection, damage, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(server.connection);
            damages.push_back(damage);
        } else if (type == server.damageEvent + XCB_DAMAGE_NOTIFY) {
            const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            if (frames.window == XCB_NONE) {
                frames.window = damaged->drawable;
                frames.firstDamage = at;
            }
            xcb_damage_subtract(server.connection, damaged->damage, XCB_NONE, XCB_NONE);
            if (windowPixel(server, damaged->drawable) == green) {
                frames.window = damaged->drawable;
                frames.shown = at;
                std::free(event);
                return true;
            }
        }
        std::free(event);
    }
    return false;
}

bool runOnce(const Server& server, const char* program, Sample& sample)
{
    drainEvents(server);
    std::vector<xcb_damage_damage_t> damages;
    Frames frames;
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0)
            dup2(devNull, STDIN_FILENO);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    const bool shown = waitForFirstFrame(server, damages, frames);
    std::this_thread::sleep_for(settle);
    kill(child, SIGTERM);
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    for (const xcb_damage_damage_t damage : damages)
        xcb_damage_destroy(server.connection, damage);
    xcb_flush(server.connection);
    std::this_thread::sleep_for(quietGap);
    if (!shown) {
        std::fprintf(stderr, "startup_bench: %s showed no green window at client pixel (%d, %d)\n",
            program, probeX, probeY);
        return false;
    }
    const auto ms = [start](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(t - start).count();
    };
    sample.startupMs = ms(frames.shown);
    sample.firstDamageMs = ms(frames.firstDamage);
    const auto cpuMs = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    sample.cpuMs = cpuMs(usage.ru_utime) + cpuMs(usage.ru_stime);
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
    // The programs get a connection of their own, never this one.
    fcntl(xcb_get_file_descriptor(connection), F_SETFD, FD_CLOEXEC);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_query_extension_reply_t* extension
        = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!extension || !extension->present) {
        std::fprintf(stderr, "startup_bench: the X server has no DAMAGE extension\n");
        return 1;
    }
    std::free(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &events);
    const Server server { connection, root, extension->first_event };

    std::printf("session bus address %s; %d runs of each, in turn\n",
        std::getenv("DBUS_SESSION_BUS_ADDRESS") ? "set" : "not set (D-Bus autolaunch)", runs);
    // One unmeasured run of each warms the file and font caches.
    Sample warm;
    for (const char* program : programs) {
        if (!runOnce(server, program, warm))
            return 1;
    }
    std::vector<Sample> samples[2];
    for (int run = 0; run < runs; ++run) {
        for (int which = 0; which < 2; ++which) {
            // Alternate which of the two goes first, so neither always follows the other.
            const int index = run % 2 ? 1 - which : which;
            Sample sample;
            if (!runOnce(server, programs[index], sample))
                return 1;
            samples[index].push_back(sample);
        }
    }

    double startup[2];
    double cpu[2];
    long peak[2];
    for (int i = 0; i < 2; ++i) {
        std::vector<double> ms;
        std::vector<double> cpuMs;
        std::vector<long> kib;
        int earlier = 0;
        for (const Sample& s : samples[i]) {
            ms.push_back(s.startupMs);
            cpuMs.push_back(s.cpuMs);
            kib.push_back(s.peakKiB);
            earlier += s.firstDamageMs < s.startupMs ? 1 : 0;
        }
        startup[i] = median(ms);
        cpu[i] = median(cpuMs);
        peak[i] = median(kib);
        std::printf("%-40s start-up median %7.1f ms (min %.1f, max %.1f), processor %6.1f ms, "
                    "peak RSS median %6ld KiB; a frame without the green came first in %d\n",
            programs[i], startup[i], *std::min_element(ms.begin(), ms.end()),
            *std::max_element(ms.begin(), ms.end()), cpu[i], peak[i], earlier);
    }
    std::vector<double> pairs;
    for (int run = 0; run < runs; ++run)
        pairs.push_back(samples[0][run].startupMs / samples[1][run].startupMs);
    std::printf("ratio over %d runs in turn: start-up %.3f (median of the pairs %.3f, from %.3f to "
                "%.3f), processor %.3f, peak memory %.3f\n",
        runs, startup[0] / startup[1], median(pairs), *std::min_element(pairs.begin(), pairs.end()),
        *std::max_element(pairs.begin(), pairs.end()), cpu[0] / cpu[1],
        double(peak[0]) / double(peak[1]));
    xcb_disconnect(connection);
    return 0;
}
