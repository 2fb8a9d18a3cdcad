// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A sound card for the sound tests, as an ALSA plugin: it plays in real time, as a real card
// does, and writes down what it plays and when. Unlike ALSA's file output, whose buffer has no
// end and which writes everything at once, it takes samples only as fast as a card plays them,
// and a sound that is stopped is not heard any further.
//
// Each stream opened on it writes one file, `<file>-<n>.snd`, whose records are a header
// (rate, channels) and then, for each stretch of samples played, the monotonic clock time at
// which it began (nanoseconds), its number of frames and its 16-bit samples; a last record of
// time -1 and no frames tells that the stream was closed.
//
// In an .asoundrc:
//   pcm_type.brv_card { lib "/path/to/libasound_module_pcm_brv_card.so" }
//   pcm.!default { type brv_card file "/path/to/capture" }
#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <sys/timerfd.h>
#include <unistd.h>

namespace {

std::int64_t now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

struct Card {
    snd_pcm_ioplug_t io{};
    std::string file;
    std::FILE* out = nullptr;
    std::vector<std::int16_t> ring; // the card's buffer, buffer_size frames
    std::uint64_t written = 0;      // frames the program has handed over
    std::uint64_t played = 0;       // frames the card has played
    std::int64_t clock = 0;         // when `played` was last brought up to date
    bool running = false;

    unsigned frame_samples() const { return io.channels; }

    // Plays what the time since the last update allows, and writes it down.
    void update() {
        const std::int64_t now = now_ns();
        if (!running) {
            clock = now;
            return;
        }
        const auto due = std::uint64_t((now - clock) * std::int64_t(io.rate) / 1'000'000'000);
        const std::uint64_t frames = std::min(due, written - played);
        if (due == 0)
            return;
        if (frames > 0 && out) {
            const std::int64_t started = now - std::int64_t(due) * 1'000'000'000 / io.rate;
            const std::uint32_t count = std::uint32_t(frames);
            std::fwrite(&started, sizeof started, 1, out);
            std::fwrite(&count, sizeof count, 1, out);
            for (std::uint64_t f = played; f < played + frames; ++f)
                std::fwrite(&ring[(f % io.buffer_size) * frame_samples()], sizeof(std::int16_t),
                            frame_samples(), out);
            std::fflush(out);
        }
        played += frames;
        // Time with nothing to play is silence: it is not made up for later.
        clock += std::int64_t(due) * 1'000'000'000 / io.rate;
        if (played == written)
            clock = now;
    }

    // Wakes the program when a period can be written, or, while draining, when all is played.
    void arm() {
        std::int64_t wait_frames = 0;
        if (running) {
            const std::uint64_t queued = written - played;
            if (io.state == SND_PCM_STATE_DRAINING)
                wait_frames = std::int64_t(queued);
            else
                wait_frames = std::int64_t(queued + io.period_size) - std::int64_t(io.buffer_size);
        }
        const std::int64_t ns = std::max<std::int64_t>(wait_frames, 0) * 1'000'000'000 / io.rate;
        itimerspec when{};
        when.it_value.tv_sec = ns / 1'000'000'000;
        when.it_value.tv_nsec = std::max<std::int64_t>(ns % 1'000'000'000, 1);
        timerfd_settime(io.poll_fd, 0, &when, nullptr);
    }
};

Card* card_of(snd_pcm_ioplug_t* io) {
    return static_cast<Card*>(io->private_data);
}

int card_start(snd_pcm_ioplug_t* io) {
    Card* c = card_of(io);
    c->running = true;
    c->clock = now_ns();
    c->arm();
    return 0;
}

int card_stop(snd_pcm_ioplug_t* io) {
    Card* c = card_of(io);
    c->update();
    c->running = false; // what was not played yet is dropped
    return 0;
}

snd_pcm_sframes_t card_pointer(snd_pcm_ioplug_t* io) {
    Card* c = card_of(io);
    c->update();
    return snd_pcm_sframes_t(c->played % io->buffer_size);
}

snd_pcm_sframes_t card_transfer(snd_pcm_ioplug_t* io, const snd_pcm_channel_area_t* areas,
                                snd_pcm_uframes_t offset, snd_pcm_uframes_t size) {
    Card* c = card_of(io);
    const auto* from = reinterpret_cast<const std::int16_t*>(
        static_cast<const char*>(areas[0].addr) + areas[0].first / 8 + offset * areas[0].step / 8);
    for (snd_pcm_uframes_t i = 0; i < size; ++i)
        std::copy_n(from + i * c->frame_samples(), c->frame_samples(),
                    &c->ring[((c->written + i) % io->buffer_size) * c->frame_samples()]);
    c->written += size;
    c->arm();
    return snd_pcm_sframes_t(size);
}

int card_prepare(snd_pcm_ioplug_t* io) {
    Card* c = card_of(io);
    c->ring.assign(io->buffer_size * io->channels, 0);
    c->written = c->played = 0;
    c->running = false;
    if (!c->out) {
        static std::atomic<int> streams{0};
        const std::string name = c->file + "-" + std::to_string(++streams) + ".snd";
        c->out = std::fopen(name.c_str(), "wb");
        if (!c->out)
            return -errno;
        const std::uint32_t header[] = {io->rate, io->channels};
        std::fwrite(header, sizeof header, 1, c->out);
        std::fflush(c->out);
    }
    c->arm();
    return 0;
}

int card_drain(snd_pcm_ioplug_t* io) {
    Card* c = card_of(io);
    c->update();
    while (c->running && c->played < c->written) {
        const std::uint64_t left = c->written - c->played;
        usleep(useconds_t(std::max<std::uint64_t>(left * 1'000'000 / io->rate, 1000)));
        c->update();
    }
    return 0;
}

int card_poll_revents(snd_pcm_ioplug_t* io, struct pollfd* pfd, unsigned int nfds,
                      unsigned short* revents) {
    Card* c = card_of(io);
    std::uint64_t expirations = 0;
    if (nfds == 1 && (pfd[0].revents & POLLIN))
        (void)!read(io->poll_fd, &expirations, sizeof expirations);
    c->update();
    *revents = expirations ? POLLOUT : 0;
    c->arm();
    return 0;
}

int card_close(snd_pcm_ioplug_t* io) {
    Card* c = card_of(io);
    if (c->running)
        c->update();
    if (c->out) {
        const std::int64_t closed = -1;
        const std::uint32_t none = 0;
        std::fwrite(&closed, sizeof closed, 1, c->out);
        std::fwrite(&none, sizeof none, 1, c->out);
        std::fclose(c->out);
    }
    close(io->poll_fd);
    delete c;
    return 0;
}

const snd_pcm_ioplug_callback_t callbacks = [] {
    snd_pcm_ioplug_callback_t cb{};
    cb.start = card_start;
    cb.stop = card_stop;
    cb.pointer = card_pointer;
    cb.transfer = card_transfer;
    cb.close = card_close;
    cb.prepare = card_prepare;
    cb.drain = card_drain;
    cb.poll_revents = card_poll_revents;
    return cb;
}();

} // namespace

extern "C" {

SND_PCM_PLUGIN_DEFINE_FUNC(brv_card) {
    (void)root;
    const char* file = nullptr;
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, conf) {
        snd_config_t* n = snd_config_iterator_entry(i);
        const char* id = nullptr;
        if (snd_config_get_id(n, &id) < 0)
            continue;
        if (std::string(id) == "comment" || std::string(id) == "type" || std::string(id) == "hint")
            continue;
        if (std::string(id) == "file" && snd_config_get_string(n, &file) >= 0)
            continue;
        return -EINVAL;
    }
    if (!file || stream != SND_PCM_STREAM_PLAYBACK)
        return -EINVAL;

    auto* c = new Card;
    c->file = file;
    c->io.version = SND_PCM_IOPLUG_VERSION;
    c->io.name = "Brivane test sound card";
    c->io.callback = &callbacks;
    c->io.private_data = c;
    c->io.poll_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    c->io.poll_events = POLLIN;
    if (c->io.poll_fd < 0) {
        delete c;
        return -errno;
    }
    int err = snd_pcm_ioplug_create(&c->io, name, stream, mode);
    if (err < 0) {
        close(c->io.poll_fd);
        delete c;
        return err;
    }
    // What a small card takes: 16-bit samples, one or two channels, a buffer of about a
    // fifth of a second.
    const unsigned int access[] = {SND_PCM_ACCESS_RW_INTERLEAVED};
    const unsigned int format[] = {SND_PCM_FORMAT_S16_LE};
    if ((err = snd_pcm_ioplug_set_param_list(&c->io, SND_PCM_IOPLUG_HW_ACCESS, 1, access)) < 0 ||
        (err = snd_pcm_ioplug_set_param_list(&c->io, SND_PCM_IOPLUG_HW_FORMAT, 1, format)) < 0 ||
        (err = snd_pcm_ioplug_set_param_minmax(&c->io, SND_PCM_IOPLUG_HW_CHANNELS, 1, 2)) < 0 ||
        (err = snd_pcm_ioplug_set_param_minmax(&c->io, SND_PCM_IOPLUG_HW_RATE, 8000, 48000)) < 0 ||
        (err = snd_pcm_ioplug_set_param_minmax(&c->io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 1024,
                                               8192)) < 0 ||
        (err = snd_pcm_ioplug_set_param_minmax(&c->io, SND_PCM_IOPLUG_HW_BUFFER_BYTES, 8192,
                                               32768)) < 0) {
        snd_pcm_ioplug_delete(&c->io);
        return err;
    }
    *pcmp = c->io.pcm;
    return 0;
}

SND_PCM_PLUGIN_SYMBOL(brv_card)
}
