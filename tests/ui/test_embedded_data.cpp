// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The files compiled into the program, byte for byte: the built-in word list and the rules
// text. Their readable facts are tested where they are used; the digests pin every byte,
// line ends and order included.
#include "data/data.h"

#include <QCryptographicHash>
#include <QtTest>

class EmbeddedDataTest : public QObject {
    Q_OBJECT
  private slots:
    void digests_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("sha256");
        auto bytes = [](std::string_view text) {
            return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
        };
        QTest::newRow("built-in word list")
            << bytes(data::builtin_words) << 11840
            << QByteArray("36aaedafc08669325d3969660ee80c1b02c9cc1e0edc5a287a71c3ba4c00fbd5");
        QTest::newRow("rules text")
            << bytes(data::rules_text) << 405
            << QByteArray("ee44d60894fe3c73e02b0a93504b8d69e0c1fe47753714b7f3ddf18ce7591869");
    }

    void digests() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, size);
        QFETCH(QByteArray, sha256);
        QCOMPARE(bytes.size(), size);
        QCOMPARE(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(), sha256);
    }
};

QTEST_APPLESS_MAIN(EmbeddedDataTest)
#include "test_embedded_data.moc"
