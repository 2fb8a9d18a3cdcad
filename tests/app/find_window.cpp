// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints the ids of the shown top-level windows whose title matches a pattern (ECMAScript, on
// the title's UTF-8 bytes), with --focused only the one that has the keyboard focus. Exits 0
// when it found one, 1 when it found none. A window that closes while it is looked at is passed
// over, where a search by xdotool would die on the X error.
// Usage: find_window [--focused] PATTERN
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <regex>
#include <string>

namespace {

bool gone = false;

int note_error(Display*, XErrorEvent* error) {
    // A window destroyed meanwhile; any other error is a failure of the search as well.
    gone = true;
    if (error->error_code != BadWindow)
        std::fprintf(stderr, "find_window: X error %d\n", error->error_code);
    return 0;
}

std::optional<std::string> title_of(Display* display, Window window) {
    static const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, net_wm_name, 0, 4096, False, utf8, &type, &format,
                           &items, &after, &data) == Success &&
        data && type == utf8 && format == 8) {
        std::string title(reinterpret_cast<char*>(data), items);
        XFree(data);
        return title;
    }
    if (data)
        XFree(data);
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        std::string title(name);
        XFree(name);
        return title;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    const bool focused_only = argc == 3 && std::strcmp(argv[1], "--focused") == 0;
    if (argc != 2 && !focused_only) {
        std::fprintf(stderr, "usage: find_window [--focused] PATTERN\n");
        return 2;
    }
    const std::regex pattern(argv[argc - 1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "find_window: no X display\n");
        return 2;
    }
    XSetErrorHandler(note_error);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    int found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            const Window window = children[i];
            gone = false;
            XWindowAttributes attributes{};
            const bool shown = XGetWindowAttributes(display, window, &attributes) &&
                               attributes.map_state == IsViewable;
            const auto title = shown ? title_of(display, window) : std::nullopt;
            XSync(display, False);
            if (gone || !title || !std::regex_search(*title, pattern) ||
                (focused_only && window != focus))
                continue;
            std::printf("0x%lx\n", window);
            ++found;
        }
        if (children)
            XFree(children);
    }
    XCloseDisplay(display);
    return found ? 0 : 1;
}
