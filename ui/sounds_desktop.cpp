// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/sounds.h"
#include "ui/sounds_system.h"

#include <QApplication>
#include <QTimer>

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#ifdef BRV_HAVE_CANBERRA
#include <canberra.h>
#endif
#ifdef BRV_HAVE_ALSA
#include <alsa/error.h>
#endif
#endif

namespace ui {

namespace {

#if !defined(_WIN32) && defined(BRV_HAVE_ALSA)
// The sound library's own complaints (no sound card, a missing device) are not the player's
// business: they would otherwise be printed on the terminal at every answer.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}
#endif

#if !defined(_WIN32) && defined(BRV_HAVE_CANBERRA)
// One libcanberra context for the run. When no sound server answers, the context is opened
// again on ALSA. A device that fails before it has played anything is taken as absent for
// the rest of the run: the display's bell stands in at once, without trying it again.
class Canberra {
  public:
    Canberra() {
#ifdef BRV_HAVE_ALSA
        snd_lib_error_set_handler(quiet_alsa);
#endif
    }
    ~Canberra() {
        close();
    }

    bool play(const char* event_id) {
        if (dead_)
            return false;
        if (!context_ && !open(nullptr) && !open("alsa")) {
            dead_ = true;
            return false;
        }
        int played = play_on_context(event_id);
        // The sound server went away, or never answered: try ALSA once.
        if (played != CA_SUCCESS && !on_alsa_ && open("alsa"))
            played = play_on_context(event_id);
        if (played == CA_SUCCESS) {
            has_played_ = true;
            return true;
        }
        // Once the device has played, a failure is that sound's own (say, missing from the
        // theme); before, it is the device.
        if (!has_played_) {
            dead_ = true;
            close();
        }
        return false;
    }

  private:
    // Each sound cuts the one still playing, as a new system beep does: a quick answer is
    // heard at once instead of piling up behind the chime of the answer before.
    int play_on_context(const char* event_id) {
        ca_context_cancel(context_, sound_id);
        return ca_context_play(context_, sound_id, CA_PROP_EVENT_ID, event_id, nullptr);
    }

    static constexpr std::uint32_t sound_id = 1;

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
    bool has_played_ = false;
    bool dead_ = false;
};
#endif

#ifndef _WIN32
// Without a sound device: one bell for a right answer or a refused key, two for an error.
void bells(Beep type) {
    QApplication::beep();
    if (type == Beep::Error)
        QTimer::singleShot(200, qApp, [] { QApplication::beep(); });
}
#endif

} // namespace

void play_beep(Beep type) {
#ifdef _WIN32
    MessageBeep(static_cast<UINT>(type));
#else
#ifdef BRV_HAVE_CANBERRA
    static Canberra canberra;
    // "complete" is the theme's clear "done, well done" chime; the information sound of the
    // theme is a short tick that a child easily misses.
    const char* event = type == Beep::Error         ? "dialog-error"
                        : type == Beep::Information ? "complete"
                                                    : "bell";
    if (canberra.play(event))
        return;
#endif
    bells(type);
#endif
}

} // namespace ui
