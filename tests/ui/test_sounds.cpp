// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sounds as they leave the program. ALSA is pointed, through the temporary home folder's
// .asoundrc, at a sound card that plays in real time and writes down what it played and when
// (sound_card.cpp): what it writes is what a player would hear. Each case runs in its own
// process (see CMakeLists.txt): the sound device is chosen once per run.
#include "modal.h"
#include "support.h"
#include "ui/game_window.h"
#include "ui/parameters_dialog.h"
#include "ui/play_area.h"
#include "ui/rules_window.h"
#include "ui/sounds.h"

#include <QDir>
#include <QLabel>
#include <QtTest>

#include <algorithm>

#include <unistd.h>

namespace {

// The test sound card as the default device.
QByteArray sound_card_at(const QString& capture) {
    return QByteArray("pcm_type.brv_card { lib \"" BRV_SOUND_CARD "\" }\n"
                      "pcm.!default { type brv_card file \"") +
           capture.toLocal8Bit() + "\" }\n";
}

// A silent WAV file, 8 kHz mono 16-bit, `seconds` long.
QByteArray silence_wav(int seconds) {
    const quint32 data = quint32(seconds) * 8000 * 2;
    QByteArray wav;
    auto u32 = [&](quint32 v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    wav.append("RIFF");
    u32(36 + data);
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);        // PCM
    u16(1);        // channels
    u32(8000);     // frames a second
    u32(8000 * 2); // bytes a second
    u16(2);        // bytes a frame
    u16(16);       // bits a sample
    wav.append("data");
    u32(data);
    wav.append(QByteArray(qsizetype(data), '\0'));
    return wav;
}

// One sound as the card played it.
struct Played {
    int rate = 0, channels = 0;
    qint64 first_ns = 0, end_ns = 0; // when it was first heard, and when it fell silent
    QByteArray samples;              // 16-bit, as played, silences left out
    bool closed = false;             // the program has closed the stream: nothing more comes

    qint64 frames() const { return channels ? samples.size() / (2 * channels) : 0; }
    double seconds() const { return rate ? double(frames()) / rate : 0; }
    // The loudest sample, as a share of full scale.
    double peak() const {
        int most = 0;
        const auto* s = reinterpret_cast<const qint16*>(samples.constData());
        for (qsizetype i = 0; i < samples.size() / 2; ++i)
            most = std::max(most, std::abs(int(s[i])));
        return most / 32768.0;
    }
};

// What the card has played so far, one entry a sound, in the order the sounds were opened.
QList<Played> played(const QString& capture) {
    const QFileInfo where(capture);
    auto files = QDir(where.path()).entryInfoList({where.fileName() + "-*.snd"}, QDir::Files);
    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.completeBaseName().section('-', -1).toInt() <
               b.completeBaseName().section('-', -1).toInt();
    });
    QList<Played> out;
    for (const QFileInfo& info : files) {
        QFile f(info.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray all = f.readAll();
        Played p;
        qsizetype at = 0;
        auto take = [&](auto& value) {
            if (at + qsizetype(sizeof value) > all.size())
                return false;
            std::memcpy(&value, all.constData() + at, sizeof value);
            at += sizeof value;
            return true;
        };
        quint32 rate = 0, channels = 0;
        if (!take(rate) || !take(channels) || rate == 0 || channels == 0)
            continue;
        p.rate = int(rate);
        p.channels = int(channels);
        qint64 start = 0;
        quint32 count = 0;
        while (take(start) && take(count)) {
            if (start == -1 && count == 0) {
                p.closed = true;
                break;
            }
            const qsizetype bytes = qsizetype(count) * 2 * channels;
            if (at + bytes > all.size())
                break;
            if (p.samples.isEmpty())
                p.first_ns = start;
            p.end_ns = start + qint64(count) * 1'000'000'000 / rate;
            p.samples.append(all.constData() + at, bytes);
            at += bytes;
        }
        out.append(p);
    }
    return out;
}

// Waits until `count` sounds have been opened, and with `closed`, until each of them is over.
QList<Played> wait_for_sounds(const QString& capture, int count, bool closed = true) {
    QList<Played> sounds;
    (void)QTest::qWaitFor(
        [&] {
            sounds = played(capture);
            return sounds.size() >= count &&
                   (!closed || std::all_of(sounds.begin(), sounds.begin() + count,
                                           [](const Played& p) { return p.closed; }));
        },
        patience_ms);
    return sounds;
}

// Sends what the program writes on stderr to a file for the object's life.
class StderrCapture {
  public:
    explicit StderrCapture(const QString& path) : saved_(dup(2)) {
        FILE* f = std::fopen(path.toLocal8Bit().constData(), "w");
        dup2(fileno(f), 2);
        std::fclose(f);
    }
    ~StderrCapture() {
        dup2(saved_, 2);
        close(saved_);
    }

  private:
    int saved_;
};

} // namespace

class SoundsTest : public QObject {
    Q_OBJECT
  private slots:
    // A right answer (and the end of a game, which plays the same sound) is a clear chime of
    // its own, a second long; a wrong answer is the short error sound. Each is told by its
    // length, so that they cannot be swapped unheard.
    void right_and_wrong_are_told_apart() {
        TempHome home;
        const QString capture = home.file("card");
        home.write(".asoundrc", sound_card_at(capture));

        ui::message_beep(ui::Beep::Information);
        QCOMPARE(wait_for_sounds(capture, 1).size(), 1);
        ui::message_beep(ui::Beep::Error);
        const QList<Played> sounds = wait_for_sounds(capture, 2);
        QCOMPARE(sounds.size(), 2);
        const Played& right = sounds[0];
        const Played& wrong = sounds[1];

        QVERIFY2(right.seconds() > 1.0 && right.seconds() < 1.2,
                 qPrintable(QString::number(right.seconds())));
        QVERIFY2(right.peak() >= 0.1, qPrintable(QString::number(right.peak())));
        QVERIFY2(wrong.seconds() > 0.4 && wrong.seconds() < 0.6,
                 qPrintable(QString::number(wrong.seconds())));
        QVERIFY2(wrong.peak() >= 0.05, qPrintable(QString::number(wrong.peak())));
    }

    // Two answers, the first one's chime not over yet: the second answer's sound comes at once,
    // without waiting for the chime to end, and the chime stops there instead of ringing on
    // under it. The chime is made far longer than any wait of the test (the user's own sound
    // theme, which comes before the system's), so that it cannot end by itself meanwhile.
    void each_answer_is_heard_at_once() {
        TempHome home;
        const QString capture = home.file("card");
        home.write(".asoundrc", sound_card_at(capture));
        constexpr int chime_seconds = 4 * patience_ms / 1000;
        qputenv("XDG_DATA_HOME", home.file("share").toLocal8Bit());
        QVERIFY(QDir(home.path()).mkpath("share/sounds/freedesktop/stereo"));
        home.write("share/sounds/freedesktop/stereo/complete.wav", silence_wav(chime_seconds));
        QVERIFY(QDir(home.path()).mkdir("brv"));
        // One target word, "un", and a list in which every word is it: every word shown is a
        // target, so a left press is right and a right press is wrong.
        home.write("mots.txt", "un\r\nun\r\n");
        home.write("brv/params",
                   "10000\r\n10\r\n1\r\n100\r\n" +
                       QByteArray::fromStdString(ui::to_cp1252(home.file("mots.txt"))) + "\r\n");
        TForm1 form1;
        TForm2 form2;
        TForm4 form4;
        form1.setDialogs(&form2, &form4);
        {
            ModalScript script;
            script.then(ModalScript::click("OK"));
            form1.show();
            script.finish();
            QVERIFY(script.done());
        }
        QVERIFY(QTest::qWaitForWindowExposed(&form1, patience_ms));
        QCOMPARE(form1.Label1->text(), QString("un"));
        // The words come from the test's ticks alone, however long the waits below take.
        form1.Timer1->setInterval(100000000);
        for (int i = 0; i < 2; ++i) {
            QTimerEvent tick(form1.Timer1->timerId());
            QCoreApplication::sendEvent(form1.Timer1, &tick);
        }
        QCOMPARE(form1.words().size(), 2u);
        auto centre = [&](std::size_t i) {
            const game::Rect& b = form1.words()[i].box;
            return QPoint(b.left + b.width / 2, b.top + b.height / 2);
        };
        QTest::mouseClick(form1.Panel3, Qt::LeftButton, {}, centre(0)); // right: the chime
        QCOMPARE(wait_for_sounds(capture, 1, false).size(), 1);
        QTest::mouseClick(form1.Panel3, Qt::RightButton, {}, centre(1)); // wrong
        QCOMPARE(form1.Label12->text(),
                 QString::fromUtf8("Réponses justes : 1 Réponses fausses : 1 Score : 0/20"));

        // Both sounds are over long before the chime could have ended by itself.
        const QList<Played> sounds = wait_for_sounds(capture, 2);
        QCOMPARE(sounds.size(), 2);
        const Played& chime = sounds[0];
        const Played& error = sounds[1];
        QVERIFY(chime.closed);
        QVERIFY2(chime.seconds() < chime_seconds / 2, qPrintable(QString::number(chime.seconds())));
        QVERIFY2(error.seconds() > 0.4 && error.seconds() < 0.6,
                 qPrintable(QString::number(error.seconds())));
    }

    // Without a sound card nothing lands on the terminal, and the missing device is not tried
    // again at every answer: even once a device shows up, the run keeps to its fallback.
    void no_sound_card() {
        TempHome home;
        // The system's default device, on a machine whose only sound card is missing.
        home.write(".asoundrc", "pcm.!default \"sysdefault:7\"\n");
        const QString err = home.file("stderr.txt");
        {
            StderrCapture capture(err);
            ui::message_beep(ui::Beep::Information);
            ui::message_beep(ui::Beep::Error);
            QTest::qWait(500);
        }
        QCOMPARE(home.read("stderr.txt"), QByteArray());

        const QString capture = home.file("card");
        home.write(".asoundrc", sound_card_at(capture));
        ui::message_beep(ui::Beep::Information);
        QTest::qWait(1000);
        QVERIFY(played(capture).isEmpty());
    }
};

QTEST_MAIN(SoundsTest)
#include "test_sounds.moc"
