// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The words of the play area as the screen shows them, compared with the same word in an
// ordinary label. Run with QT_SCALE_FACTOR=2: on a high-resolution screen a word is drawn with
// the screen's own pixels, as sharp as the label.
#include "game/word_pile.h"
#include "screen.h"
#include "ui/play_area.h"
#include "ui/text.h"
#include "ui/widgets.h"

#include <QLabel>
#include <QtTest>

namespace {

struct Area {
    QFont font{QStringLiteral("Comic Sans MS"), 16};
    QColor yellow{0xFF, 0xFF, 0x00};
    game::WordPile pile;
    ui::PlayArea area{pile};

    Area() {
        font.setBold(true);
        area.setWordFont(font);
        area.setFrameStyle(QFrame::NoFrame);
        ui::fill_background(&area, yellow);
        area.resize(300, 100);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area, patience_ms));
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

    // How much the word at `box` differs from `word` in a plain label.
    double mismatch(const QString& word, const game::Rect& box) {
        return ::mismatch(area, {box.left, box.top, box.width, box.height}, word, font, yellow);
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
