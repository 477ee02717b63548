// program_xping WINDOW OUT: sends _NET_WM_PING to WINDOW every 10 ms and waits for the answer
// on the root window. The program answers it from its interface thread's event loop, in the
// same queue as keys, clicks and paints, so the round trip is how long a key would have waited.
// Writes one "t_send latency 1" line per ping (monotonic seconds).
#include <X11/Xlib.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WINDOW OUT\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const Window root = DefaultRootWindow(display);
    FILE* out = std::fopen(argv[2], "w");
    if (!out)
        return 1;
    std::setvbuf(out, nullptr, _IOLBF, 0);
    XSelectInput(display, root, SubstructureNotifyMask | StructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    long sequence = 1000;
    for (;;) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(ping);
        event.xclient.data.l[1] = ++sequence;
        event.xclient.data.l[2] = long(window);
        const double sent = Now();
        if (!XSendEvent(display, window, False, NoEventMask, &event))
            return 3;
        XFlush(display);
        bool answered = false;
        while (!answered) {
            if (!XPending(display)) {
                pollfd p{ConnectionNumber(display), POLLIN, 0};
                if (poll(&p, 1, 300000) <= 0) {
                    std::fprintf(out, "# timeout %.4f\n", sent);
                    return 4;
                }
            }
            while (XPending(display)) {
                XEvent reply;
                XNextEvent(display, &reply);
                if (reply.type == ClientMessage && reply.xclient.window == root && Atom(reply.xclient.data.l[0]) == ping
                    && reply.xclient.data.l[1] == sequence)
                    answered = true;
            }
        }
        const double back = Now();
        std::fprintf(out, "%.4f %.4f 1\n", sent, back - sent);
        const double rest = 0.01 - (back - sent);
        if (rest > 0)
            usleep(useconds_t(rest * 1e6));
    }
}
