// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a tick and an answer cost with 100 and with 10,000 word labels piled up, what the new
// game's removal of 10,000 labels costs, and the memory a word label takes. Two game windows
// live in one process, one with about 100 labels and one with about 10,000, and are measured
// in turns, so that a change of the machine's load falls on both alike. Each answer is a press
// of the left button on a word chosen at random among those that show. Repaints are included
// and flushed to the platform: run it on xcb (under Xvfb) as well as offscreen (bench/run does
// both). Sounds take the program's real path (libcanberra on ALSA), into ALSA's null device.
// The player's home and the working folder are fresh temporary folders.
#include "support.h"
#include "ui/game_window.h"
#include "ui/play_area.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The time this thread has spent on the processor, in microseconds: the sound's own thread and
// the other programs of a busy machine are not in it.
double thread_cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// What a step took, the repaint it causes included, flushed to the display.
struct Cost {
    double wall = 0; // microseconds
    double cpu = 0;  // microseconds of this thread
};

template <typename Step> Cost timed(Step&& step) {
    const auto start = Clock::now();
    const double cpu = thread_cpu_us();
    step();
    QApplication::processEvents();
    QApplication::sync();
    return {std::chrono::duration<double, std::micro>(Clock::now() - start).count(),
            thread_cpu_us() - cpu};
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

struct Figures {
    std::vector<double> wall, cpu;
    void add(Cost c) {
        wall.push_back(c.wall);
        cpu.push_back(c.cpu);
    }
};

// Heap in use, the blocks malloc maps for itself included.
std::size_t heap_in_use() {
    const auto m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

long resident_kb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

class Game {
  public:
    explicit Game(std::mt19937& random) : random_(random) {
        form_.random().seed(random_());
        form_.show();
        if (!QTest::qWaitForWindowExposed(&form_))
            std::fprintf(stderr, "window not shown\n");
        form_.Timer1->stop(); // the ticks come from here, as fast as they can
    }

    // A new game, filled up to `words` labels; not measured.
    void refill(int words) {
        form_.Button3->click();
        form_.Timer1->stop();
        fill(words);
    }
    void fill(int words) {
        for (int i = 0; i < words; ++i)
            form_.Timer1Timer();
        QApplication::processEvents();
    }
    std::size_t labels() const { return form_.words().size(); }

    Cost tick() {
        return timed([&] { form_.Timer1Timer(); });
    }

    // A left press on a word at random among those that show, at a point where it is on top.
    Cost answer() {
        const auto& pile = form_.words();
        std::vector<game::WordPile::Index> shown;
        for (std::size_t i = 0; i < pile.labels().size(); ++i)
            if (pile[i].visible && !pile[i].destroyed)
                shown.push_back(i);
        for (int attempt = 0; attempt < 1000 && !shown.empty(); ++attempt) {
            const auto i = shown[random_() % shown.size()];
            const auto& b = pile[i].box;
            const QPoint at(b.left + int(random_() % std::max(1, b.width)),
                            b.top + int(random_() % std::max(1, b.height)));
            if (pile.top_at(at.x(), at.y()) != i)
                continue;
            return timed([&] { QTest::mouseClick(form_.Panel3, Qt::LeftButton, {}, at); });
        }
        return {};
    }

    double new_game() {
        const double t = timed([&] { form_.Button3->click(); }).wall;
        form_.Timer1->stop();
        return t;
    }

  private:
    std::mt19937& random_;
    TForm1 form_;
};

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TempHome home;
    QDir(home.path()).mkdir("brv");
    QDir(home.path()).mkdir("cwd");
    QDir::setCurrent(home.file("cwd"));
    // The sound device: ALSA's null device, so that the real sound path runs in silence.
    home.write(".asoundrc", "pcm.!default { type null }\nctl.!default { type hw card 0 }\n");
    qputenv("PULSE_SERVER", "unix:/nonexistent");
    home.write("brv/params",
               QByteArray("1000\r\n10000\r\n3\r\n50\r\n") + cp1252("Liste par défaut") + "\r\n");
    QApplication app(argc, argv);

    constexpr int small = 100, large = 10000, rounds = 300, small_span = 40;
    std::mt19937 random(20261216);

    Game few(random), many(random);
    few.fill(small - small_span / 2);
    // A game has at most 10,000 words: the large one ends its measured rounds at the last.
    const int large_fill = large - rounds - 1;
    // Memory per word label, from the large game's fill.
    const std::size_t heap_before = heap_in_use();
    const long rss_before = resident_kb();
    many.fill(large_fill);
    const double heap_per_label = double(heap_in_use() - heap_before) / large_fill;
    const double rss_per_label = double(resident_kb() - rss_before) * 1024 / large_fill;

    Figures tick_few, tick_many, answer_few, answer_many;
    for (int round = 0; round < rounds; ++round) {
        // The small game stays between 80 and 120 labels, the large one goes from 9,700 to
        // 10,000.
        if (few.labels() >= std::size_t(small + small_span / 2))
            few.refill(small - small_span / 2);
        Game* order[2] = {&few, &many};
        if (round % 2)
            std::swap(order[0], order[1]);
        for (Game* g : order) {
            (g == &few ? tick_few : tick_many).add(g->tick());
            (g == &few ? answer_few : answer_many).add(g->answer());
        }
    }

    const std::size_t piled = many.labels();
    const double new_game_full = many.new_game();
    const double new_game_empty = many.new_game();

    std::printf("platform %s, %d rounds, the two games measured in turns\n",
                qPrintable(QGuiApplication::platformName()), rounds);
    std::printf("                        wall clock            this thread's processor time\n");
    std::printf("                        min       median      min       median\n");
    auto row = [](const char* what, const Figures& f) {
        std::printf("%-22s %7.1f us %7.1f us %7.1f us %7.1f us\n", what,
                    *std::min_element(f.wall.begin(), f.wall.end()), median(f.wall),
                    *std::min_element(f.cpu.begin(), f.cpu.end()), median(f.cpu));
    };
    row("tick at 80-120 words", tick_few);
    row("tick at 9700-10000", tick_many);
    row("answer at 80-120", answer_few);
    row("answer at 9700-10000", answer_many);
    std::printf("ratio 10000 / 100 of the medians: tick %.2f (processor %.2f), answer %.2f "
                "(processor %.2f)\n",
                median(tick_many.wall) / median(tick_few.wall),
                median(tick_many.cpu) / median(tick_few.cpu),
                median(answer_many.wall) / median(answer_few.wall),
                median(answer_many.cpu) / median(answer_few.cpu));
    std::printf("new game removing %zu labels %9.1f us; with none %9.1f us\n", piled, new_game_full,
                new_game_empty);
    std::printf("memory per word label: heap (mmapped blocks included) %.0f B, resident %.0f B\n",
                heap_per_label, rss_per_label);
    return 0;
}
