// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Plays a 10,000-word game at full speed on the offscreen platform and reports what one tick,
// one answer and the new game's removal of the word labels cost, repaint included, and the
// memory a word label takes.
#include "modal.h"
#include "support.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit4.h"
#include "ui/play_area.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Runs `step` and the repaint it causes; returns microseconds.
template <typename Step> double timed(Step&& step) {
    const auto start = Clock::now();
    step();
    QApplication::processEvents();
    return micros(Clock::now() - start);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::size_t heap_in_use() {
    return mallinfo2().uordblks;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int words = 10000;

    TempHome home;
    BeepLog quiet;
    QDir(home.path()).mkdir("brv");
    home.write("brv/params",
               QByteArray("1000\r\n10000\r\n3\r\n50\r\n") + cp1252("Liste par défaut") + "\r\n");
    TForm1 form1;
    TForm2 form2;
    TForm4 form4;
    form1.setDialogs(&form2, &form4);
    {
        ModalScript script;
        script.then(ModalScript::click("OK"));
        form1.random().seed(20261215);
        form1.show();
        if (!QTest::qWaitForWindowExposed(&form1))
            return 1;
    }
    form1.Timer1->stop(); // the ticks come from here, as fast as they can

    auto tick = [&] { return timed([&] { form1.Timer1Timer(); }); };
    // Answers the top word at its centre, as a press of the left button.
    auto answer_top = [&] {
        const auto& pile = form1.words();
        for (std::size_t i = pile.size(); i-- > 0;)
            if (pile[i].visible) {
                const auto& b = pile[i].box;
                const QPoint at(b.left + b.width / 2, b.top + b.height / 2);
                if (pile.top_at(at.x(), at.y()) != i)
                    continue;
                return timed([&] { QTest::mouseClick(form1.Panel3, Qt::LeftButton, {}, at); });
            }
        return 0.0;
    };
    auto answers = [&](int n) {
        std::vector<double> t;
        for (int i = 0; i < n; ++i)
            t.push_back(answer_top());
        return median(t);
    };

    const std::size_t heap_before = heap_in_use();
    std::vector<double> ticks;
    double tick_100 = 0, answer_100 = 0;
    for (int i = 1; i <= words; ++i) {
        ticks.push_back(tick());
        if (i == 120) {
            tick_100 = median({ticks.begin() + 80, ticks.begin() + 120});
            answer_100 = answers(20);
        }
    }
    const double tick_10000 = median({ticks.end() - 40, ticks.end()});
    const std::size_t heap_after = heap_in_use();
    const double answer_10000 = answers(20);

    const std::size_t labels = form1.words().size();
    const double new_game_full = timed([&] { form1.Button3->click(); });
    form1.Timer1->stop();
    const double new_game_empty = timed([&] { form1.Button3->click(); });
    form1.Timer1->stop();

    std::printf("word labels piled up        %zu\n", labels);
    std::printf("tick at word 100            %8.1f us\n", tick_100);
    std::printf("tick at word 10000          %8.1f us\n", tick_10000);
    std::printf("answer at word 100          %8.1f us\n", answer_100);
    std::printf("answer at word 10000        %8.1f us\n", answer_10000);
    std::printf("new game, 10000 labels      %8.1f us\n", new_game_full);
    std::printf("new game, no label          %8.1f us\n", new_game_empty);
    std::printf("  so the removal costs      %8.1f us\n", new_game_full - new_game_empty);
    std::printf("heap per word label         %8.1f bytes\n",
                double(heap_after - heap_before) / words);
    return 0;
}
