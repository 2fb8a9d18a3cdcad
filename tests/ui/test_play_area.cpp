// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The words of the play area as the screen shows them, compared with the same word in an
// ordinary label. Run with QT_SCALE_FACTOR=2: on a high-resolution screen a word is drawn with
// the screen's own pixels, as sharp as the label.
#include "game/word_pile.h"
#include "ui/play_area.h"
#include "ui/text.h"
#include "ui/widgets.h"

#include <QLabel>
#include <QtTest>

namespace {

QImage on_screen(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

struct Area {
    QFont font{QStringLiteral("Comic Sans MS"), 16};
    QColor yellow{0xFF, 0xFF, 0x00};
    game::WordPile pile;
    PlayArea area{pile};

    Area() {
        font.setBold(true);
        area.setWordFont(font);
        area.setFrameStyle(QFrame::NoFrame);
        ui::fill_background(&area, yellow);
        area.resize(300, 100);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
    }

    // Shows `word` as label `name` at (left, top), sized like a label of that word.
    void show(const char* name, const QString& word, int left, int top) {
        QLabel label(word);
        label.setFont(font);
        label.adjustSize();
        area.wordChanged(
            pile.add(name, ui::to_cp1252(word), {left, top, label.width(), label.height()}));
        QCoreApplication::processEvents();
    }

    // How much the word at `box` differs from `word` in a plain label: the share of its pixels
    // that differ noticeably, at the best of a few small shifts (the two may place their text a
    // pixel apart).
    double mismatch(const QString& word, const game::Rect& box) {
        QLabel label(word);
        label.setFont(font);
        ui::fill_background(&label, yellow);
        label.adjustSize();
        label.show();
        if (!QTest::qWaitForWindowExposed(&label))
            return 1;
        const QImage expected = on_screen(label);
        const qreal ratio = expected.devicePixelRatio();
        const QImage drawn = on_screen(area).copy(
            QRectF(QPointF(box.left, box.top) * ratio, QSizeF(box.width, box.height) * ratio)
                .toRect());
        if (drawn.size() != expected.size())
            return 1;
        double share = 1;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                int differing = 0;
                for (int y = 2; y < drawn.height() - 2; ++y)
                    for (int x = 2; x < drawn.width() - 2; ++x) {
                        const QColor a = drawn.pixelColor(x + dx, y + dy);
                        const QColor b = expected.pixelColor(x, y);
                        if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                                std::abs(a.blue() - b.blue()) >
                            48)
                            ++differing;
                    }
                share = std::min(share, double(differing) / (drawn.width() * drawn.height()));
            }
        return share;
    }
};

} // namespace

class PlayAreaTest : public QObject {
    Q_OBJECT
  private slots:
    void words_are_sharp() {
        QVERIFY(qApp->devicePixelRatio() >= 2);
        Area a;
        const QString word = QString::fromUtf8("château");
        a.show("l1", word, 40, 30);
        const double share = a.mismatch(word, a.pile[0].box);
        QVERIFY2(share < 0.01, qPrintable(QString::number(share)));
    }

    // After the labels of a game are destroyed, a new label in the same place shows its own
    // word, and a label uncovered by a hidden one shows its own again.
    void each_label_shows_its_own_word() {
        Area a;
        a.show("l1", QStringLiteral("avion"), 40, 30);
        a.show("l2", QStringLiteral("bateau"), 50, 35);
        a.pile.hide(1);
        a.area.wordChanged(1);
        QCoreApplication::processEvents();
        QVERIFY(a.mismatch(QStringLiteral("avion"), a.pile[0].box) < 0.01);

        QVERIFY(a.pile.destroy("l1") && a.pile.destroy("l2"));
        a.area.wordsRemoved();
        a.show("l1", QStringLiteral("maison"), 40, 30);
        const auto top = a.pile.top_at(45, 35);
        QVERIFY(top != game::WordPile::none);
        const double share = a.mismatch(QStringLiteral("maison"), a.pile[top].box);
        QVERIFY2(share < 0.01, qPrintable(QString::number(share)));
    }
};

QTEST_MAIN(PlayAreaTest)
#include "test_play_area.moc"
