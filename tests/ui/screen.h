// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the screen shows of a word, for tests that compare it with what a player should see.
#include "patience.h"
#include "ui/widgets.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QRect>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

inline QImage on_screen(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How much `box` of `widget` differs from `word` written as plain text in an ordinary label of
// that font on that background: the share of its pixels that differ noticeably, at the best
// of a few small shifts (the two may place their text a pixel apart).
inline double mismatch(QWidget& widget, const QRect& box, const QString& word, const QFont& font,
                       const QColor& background) {
    QLabel label(word);
    label.setTextFormat(Qt::PlainText);
    label.setFont(font);
    ui::fill_background(&label, background);
    label.adjustSize();
    label.show();
    if (!QTest::qWaitForWindowExposed(&label, patience_ms))
        return 1;
    const QImage expected = on_screen(label);
    const qreal ratio = expected.devicePixelRatio();
    const QImage drawn = on_screen(widget).copy(
        QRectF(QPointF(box.topLeft()) * ratio, QSizeF(box.size()) * ratio).toRect());
    // The label may round its size a pixel apart from the box.
    if (std::abs(drawn.width() - expected.width()) > 2 * ratio ||
        std::abs(drawn.height() - expected.height()) > 2 * ratio)
        return 1;
    const int width = std::min(drawn.width(), expected.width());
    const int height = std::min(drawn.height(), expected.height());
    double share = 1;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int differing = 0;
            for (int y = 2; y < height - 2; ++y)
                for (int x = 2; x < width - 2; ++x) {
                    const QColor a = drawn.pixelColor(x + dx, y + dy);
                    const QColor b = expected.pixelColor(x, y);
                    if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                            std::abs(a.blue() - b.blue()) >
                        48)
                        ++differing;
                }
            share = std::min(share, double(differing) / (width * height));
        }
    return share;
}

// The points of `box` in `widget` where something other than `background` is drawn: the ink
// of a word, in the widget's own coordinates.
inline QList<QPoint> ink(QWidget& widget, const QRect& box, const QColor& background) {
    const QImage shown = on_screen(widget);
    const qreal ratio = shown.devicePixelRatio();
    QList<QPoint> out;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = shown.pixelColor(QPointF(QPointF(x, y) * ratio).toPoint());
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                    std::abs(c.blue() - background.blue()) >
                128)
                out.append({x, y});
        }
    return out;
}
