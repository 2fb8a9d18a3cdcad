// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sounds in a web browser, through Web Audio: a browser has no system sounds. Each sound is
// a few notes made on the spot (nothing to download), and each cuts the one still playing, as
// a new system beep does on the desktop: a quick answer is heard at once.
#include "ui/sounds.h"
#include "ui/sounds_system.h"

#include <emscripten.h>

namespace ui {

namespace {

// Plays the notes of `kind` (0 a refused key, 1 a right answer or the end, 2 a wrong answer).
// The audio context is the page's (index.html), which starts it at the player's first touch,
// click or key: a browser lets a page start its sound only inside the player's gesture (on an
// iPad only there), and a sound of the program may come from a timer (a finger held on a
// word). Where the page has made none yet, the first sound makes it, for the page too.
// clang-format off
EM_JS(void, brv_play_sound, (int kind), {
    var AudioContextType = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!AudioContextType)
        return;
    var sounds = Module.brvSounds || (Module.brvSounds = {playing: []});
    var context = globalThis.brvAudioContext ||
        (globalThis.brvAudioContext = new AudioContextType());
    if (context.state !== 'running')
        context.resume();
    sounds.playing.forEach(function(note) { try { note.stop(); } catch (e) {} });
    sounds.playing = [];
    // [wave, frequency (Hz), start (s), length (s), loudness]
    var notes = [
        [['sine', 660, 0, 0.06, 0.25]],
        [['sine', 988, 0, 0.12, 0.3], ['sine', 1319, 0.1, 0.35, 0.3]],
        [['square', 175, 0, 0.45, 0.12], ['square', 165, 0, 0.45, 0.12]]
    ][kind];
    var now = context.currentTime;
    notes.forEach(function(n) {
        var oscillator = context.createOscillator();
        var gain = context.createGain();
        oscillator.type = n[0];
        oscillator.frequency.value = n[1];
        var start = now + n[2], end = start + n[3];
        gain.gain.setValueAtTime(0.0001, start);
        gain.gain.linearRampToValueAtTime(n[4], start + 0.01);
        gain.gain.exponentialRampToValueAtTime(0.0001, end);
        oscillator.connect(gain);
        gain.connect(context.destination);
        oscillator.start(start);
        oscillator.stop(end);
        sounds.playing.push(oscillator);
    });
});
// clang-format on

} // namespace

void play_beep(Beep type) {
    brv_play_sound(type == Beep::Error ? 2 : type == Beep::Information ? 1 : 0);
}

} // namespace ui
