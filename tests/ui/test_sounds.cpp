// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sounds as they leave the program: ALSA is pointed, through the temporary home folder's
// .asoundrc, at a file, and what it writes there is what a player would hear. Each case runs
// in its own process (see CMakeLists.txt): the sound device is chosen once per run.
#include "support.h"
#include "ui/sounds.h"

#include <QtTest>

#include <unistd.h>

namespace {

// What ALSA plays, written as a WAV file, with nothing else to play it on.
QByteArray capture_to(const QString& wav) {
    return QByteArray("pcm.!default { type file slave.pcm \"null\" file \"") + wav.toLocal8Bit() +
           "\" format \"wav\" }\n";
}

struct Sound {
    int rate = 0, channels = 0, bits = 0;
    QByteArray samples;
    double seconds() const {
        return rate && channels && bits ? double(samples.size()) / (rate * channels * bits / 8) : 0;
    }
    // The loudest sample, as a share of full scale (16-bit sound).
    double peak() const {
        int most = 0;
        for (qsizetype i = 0; i + 1 < samples.size(); i += 2) {
            const auto s = qint16(quint8(samples[i]) | quint8(samples[i + 1]) << 8);
            most = std::max(most, std::abs(int(s)));
        }
        return most / 32768.0;
    }
};

// Waits until the capture file stops growing, then reads it.
Sound wait_for_sound(const QString& wav) {
    qint64 last = -1;
    QElapsedTimer since;
    since.start();
    (void)QTest::qWaitFor(
        [&] {
            const qint64 now = QFileInfo(wav).size();
            if (now != last) {
                last = now;
                since.restart();
            }
            return last > 44 && since.elapsed() > 500;
        },
        10000);
    QFile f(wav);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    auto u16 = [&](int at) { return quint8(all[at]) | quint8(all[at + 1]) << 8; };
    auto u32 = [&](int at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    Sound s;
    if (all.size() < 44 || !all.startsWith("RIFF"))
        return s;
    s.channels = u16(22);
    s.rate = int(u32(24));
    s.bits = u16(34);
    s.samples = all.mid(44);
    return s;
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
    // A right answer (and the end of a game, which plays the same sound) is a clear sound of
    // its own, not the error sound and not a short tick.
    void right_and_wrong_are_heard() {
        TempHome home;
        const QString wav = home.file("played.wav");
        home.write(".asoundrc", capture_to(wav));

        ui::message_beep(ui::Beep::Information);
        const Sound right = wait_for_sound(wav);
        QFile::remove(wav);
        ui::message_beep(ui::Beep::Error);
        const Sound wrong = wait_for_sound(wav);

        QCOMPARE(right.bits, 16);
        QVERIFY2(right.seconds() >= 0.3, qPrintable(QString::number(right.seconds())));
        QVERIFY2(right.peak() >= 0.1, qPrintable(QString::number(right.peak())));
        QVERIFY2(wrong.seconds() >= 0.3, qPrintable(QString::number(wrong.seconds())));
        QVERIFY(right.samples != wrong.samples);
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

        const QString wav = home.file("played.wav");
        home.write(".asoundrc", capture_to(wav));
        ui::message_beep(ui::Beep::Information);
        QTest::qWait(1000);
        QVERIFY(!QFileInfo::exists(wav));
    }
};

QTEST_MAIN(SoundsTest)
#include "test_sounds.moc"
