// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/sounds.h"

#include <QApplication>

#ifdef _WIN32
#include <windows.h>
#elif defined(BRV_HAVE_CANBERRA)
#include <canberra.h>
#endif

namespace ui {

namespace {

std::function<void(Beep)>& recorder() {
    static std::function<void(Beep)> r;
    return r;
}

#if !defined(_WIN32) && defined(BRV_HAVE_CANBERRA)
// One libcanberra context for the run. When no sound server answers, the context is opened
// again on ALSA; when that fails too, the display's bell stands in.
class Canberra {
  public:
    ~Canberra() { close(); }

    bool play(const char* event_id) {
        if (!context_ && !open(nullptr) && !open("alsa"))
            return false;
        if (ca_context_play(context_, 0, CA_PROP_EVENT_ID, event_id, nullptr) == CA_SUCCESS)
            return true;
        // The sound server went away, or never answered: try ALSA once.
        if (!on_alsa_ && open("alsa"))
            return ca_context_play(context_, 0, CA_PROP_EVENT_ID, event_id, nullptr) == CA_SUCCESS;
        return false;
    }

  private:
    bool open(const char* driver) {
        close();
        on_alsa_ = driver != nullptr;
        if (ca_context_create(&context_) != CA_SUCCESS) {
            context_ = nullptr;
            return false;
        }
        ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Brivane 1",
                                CA_PROP_APPLICATION_ID, "brv", nullptr);
        if ((!driver || ca_context_set_driver(context_, driver) == CA_SUCCESS) &&
            ca_context_open(context_) == CA_SUCCESS)
            return true;
        close();
        return false;
    }

    void close() {
        if (context_)
            ca_context_destroy(context_);
        context_ = nullptr;
    }

    ca_context* context_ = nullptr;
    bool on_alsa_ = false;
};
#endif

} // namespace

void set_beep_recorder(std::function<void(Beep)> r) {
    recorder() = std::move(r);
}

void message_beep(Beep type) {
    if (recorder()) {
        recorder()(type);
        return;
    }
#ifdef _WIN32
    MessageBeep(static_cast<UINT>(type));
#else
#ifdef BRV_HAVE_CANBERRA
    static Canberra canberra;
    const char* event = type == Beep::Error         ? "dialog-error"
                        : type == Beep::Information ? "dialog-information"
                                                    : "bell";
    if (canberra.play(event))
        return;
#endif
    QApplication::beep();
#endif
}

} // namespace ui
