// The sound layer without a sound server: where a name's file is found, what is read from
// it, the built-in tone, and that playing with no server is silent in every sense.

#include "sound/qt_sound.h"
#include "sound/sound_clip.h"
#include "sound/sound_lookup.h"

#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <cstring>

namespace {

// A canonical 44-byte-header PCM WAV. `declaredBytes` < 0 declares the real data size.
QByteArray wavBytes(int rate, int channels, int bits, const QByteArray& data,
                    qint64 declaredBytes = -1)
{
    const quint32 dataSize = quint32(declaredBytes < 0 ? data.size() : declaredBytes);
    QByteArray out;
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    u32(36 + dataSize);
    out.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(quint16(channels));
    u32(quint32(rate));
    u32(quint32(rate * channels * bits / 8));
    u16(quint16(channels * bits / 8));
    u16(quint16(bits));
    out.append("data");
    u32(dataSize);
    out.append(data);
    return out;
}

// Bytes 0, 1, 2, ... as sample data, easy to compare.
QByteArray ramp(int n)
{
    QByteArray data(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        data[i] = char(i * 7 + 3);
    return data;
}

bool write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray validWav() { return wavBytes(8000, 1, 16, ramp(800)); }

// The tone's samples of one channel, as values in [-1, 1].
QVector<double> channelValues(const SoundClip& clip, int channel)
{
    const QAudioFormat& f = clip.format;
    const int step = f.bytesPerFrame();
    QVector<double> values;
    for (qsizetype at = qsizetype(channel) * f.bytesPerSample();
         at + f.bytesPerSample() <= clip.samples.size(); at += step) {
        const char* p = clip.samples.constData() + at;
        switch (f.sampleFormat()) {
        case QAudioFormat::UInt8: values << (quint8(*p) - 128) / 127.0; break;
        case QAudioFormat::Int16: values << qFromLittleEndian<qint16>(p) / 32767.0; break;
        case QAudioFormat::Int32: values << qFromLittleEndian<qint32>(p) / 2147483647.0; break;
        case QAudioFormat::Float: {
            float v;
            std::memcpy(&v, p, sizeof v);
            values << v;
            break;
        }
        default: break;
        }
    }
    return values;
}

QAudioFormat makeFormat(int rate, int channels, QAudioFormat::SampleFormat type)
{
    QAudioFormat f;
    f.setSampleRate(rate);
    f.setChannelCount(channels);
    f.setSampleFormat(type);
    return f;
}

QStringList captured;
void capture(QtMsgType, const QMessageLogContext&, const QString& message) { captured << message; }

} // namespace

class SoundTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void findSoundFileTakesTheFirstFolderHoldingIt_data();
    void findSoundFileTakesTheFirstFolderHoldingIt();
    void findSoundFileRefusesNamesThatAreNoPlainFileName_data();
    void findSoundFileRefusesNamesThatAreNoPlainFileName();
    void soundFoldersAreWorkingDirectoryThenDataDirThenXdg();

    void resolveFollowsTheLookupOrder_data();
    void resolveFollowsTheLookupOrder();
    void resolveLooksUpEachNameOnce();

    void readWavKeepsTheSamples_data();
    void readWavKeepsTheSamples();
    void readWavRefusesWhatItCannotPlay_data();
    void readWavRefusesWhatItCannotPlay();

    void toneIsAShortSoftBeep_data();
    void toneIsAShortSoftBeep();
    void toneOfAnInvalidFormatIsEmpty();

    void playWithoutSoundServerDoesNothingQuietly();

  private:
    std::unique_ptr<QTemporaryDir> tmp_;
    QString savedCwd_;
    QString cwd_, dataHome_, dataDir1_, dataDir2_;
};

void SoundTest::initTestCase()
{
    // No sound server, whatever runs on this machine: the socket named here does not exist.
    // Set before Qt Multimedia first connects, which is at the first device query.
    qputenv("PULSE_SERVER", "unix:/nonexistent/triviada-test/pulse/native");
    savedCwd_ = QDir::currentPath();
}

void SoundTest::init()
{
    tmp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp_->isValid());
    cwd_ = tmp_->filePath("game");
    dataHome_ = tmp_->filePath("home-data");
    dataDir1_ = tmp_->filePath("data1");
    dataDir2_ = tmp_->filePath("data2");
    for (const QString& d : {cwd_, dataHome_, dataDir1_, dataDir2_})
        QVERIFY(QDir().mkpath(d));
    QVERIFY(QDir::setCurrent(cwd_));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome_));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dataDir1_ + ':' + dataDir2_));
}

void SoundTest::cleanup()
{
    QDir::setCurrent(savedCwd_);
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
    tmp_.reset();
}

void SoundTest::findSoundFileTakesTheFirstFolderHoldingIt_data()
{
    // clang-format off
    // Which of the folders A, B, C hold "tik.wav" ('d': a folder of that name instead).
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("found"); // the folder whose file is found, "" for none
    QTest::newRow("all three") << "f"
                               << "f"
                               << "f"
                               << "A";
    QTest::newRow("the last two") << ""
                                  << "f"
                                  << "f"
                                  << "B";
    QTest::newRow("only the last") << ""
                                   << ""
                                   << "f"
                                   << "C";
    QTest::newRow("none") << ""
                          << ""
                          << ""
                          << "";
    QTest::newRow("a folder named tik.wav is skipped") << "d"
                                                       << ""
                                                       << "f"
                                                       << "C";
    QTest::newRow("only a folder named tik.wav") << "d"
                                                 << ""
                                                 << ""
                                                 << "";
    // clang-format on
}

void SoundTest::findSoundFileTakesTheFirstFolderHoldingIt()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(QString, found);
    QStringList folders;
    const QStringList kinds{a, b, c};
    for (int i = 0; i < 3; ++i) {
        const QString folder = tmp_->filePath(QString(QChar('A' + i)));
        QVERIFY(QDir().mkpath(folder));
        folders << folder;
        if (kinds[i] == "f")
            QVERIFY(write(folder + "/tik.wav", validWav()));
        else if (kinds[i] == "d")
            QVERIFY(QDir().mkpath(folder + "/tik.wav"));
        QVERIFY(write(folder + "/gong.wav", validWav())); // other names never stand in
    }
    const QString expected = found.isEmpty() ? QString() : tmp_->filePath(found) + "/tik.wav";
    QCOMPARE(sound_lookup::findSoundFile("tik", folders), expected);
}

void SoundTest::findSoundFileRefusesNamesThatAreNoPlainFileName_data()
{
    // clang-format off
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("up one folder") << "../tik";
    QTest::newRow("into a subfolder") << "sub/tik";
    QTest::newRow("hidden") << ".tik";
    QTest::newRow("backslash") << "sub\\tik";
    // clang-format on
}

void SoundTest::findSoundFileRefusesNamesThatAreNoPlainFileName()
{
    QFETCH(QString, name);
    // Every one of these names would reach a real file if it were joined to the folder.
    const QString folder = tmp_->filePath("A");
    QVERIFY(write(tmp_->filePath("tik.wav"), validWav()));
    QVERIFY(write(folder + "/sub/tik.wav", validWav()));
    QVERIFY(write(folder + "/.tik.wav", validWav()));
    QVERIFY(write(folder + "/sub\\tik.wav", validWav()));
    QVERIFY(write(folder + "/.wav", validWav()));
    QCOMPARE(sound_lookup::findSoundFile(name, {folder}), QString());
    QCOMPARE(sound_lookup::findSoundFile("tik", {folder + "/sub"}), folder + "/sub/tik.wav");
}

void SoundTest::soundFoldersAreWorkingDirectoryThenDataDirThenXdg()
{
    const QStringList expected{
        QDir::currentPath(),
        QStringLiteral(TRIVIADA_DATA_DIR "/sounds"),
        dataHome_ + "/triviada/sounds",
        dataDir1_ + "/triviada/sounds",
        dataDir2_ + "/triviada/sounds",
    };
    QCOMPARE(sound_lookup::soundFolders(), expected);
    QCOMPARE(sound_lookup::soundFolders().first(), cwd_);
}

void SoundTest::resolveFollowsTheLookupOrder_data()
{
    // clang-format off
    // What "tik.wav" is in the working directory and in the second XDG data folder.
    QTest::addColumn<QString>("inCwd");
    QTest::addColumn<QString>("inXdg");
    QTest::addColumn<QString>("plays"); // "cwd", "xdg" or "tone"
    QTest::newRow("the working directory wins") << "wav"
                                                << "wav"
                                                << "cwd";
    QTest::newRow("an XDG data folder when the cwd has none") << ""
                                                              << "wav"
                                                              << "xdg";
    QTest::newRow("no file anywhere") << ""
                                      << ""
                                      << "tone";
    QTest::newRow("no WAV in the cwd") << "junk"
                                       << ""
                                       << "tone";
    QTest::newRow("a WAV without samples") << "empty"
                                           << ""
                                           << "tone";
    // clang-format on
}

void SoundTest::resolveFollowsTheLookupOrder()
{
    QFETCH(QString, inCwd);
    QFETCH(QString, inXdg);
    QFETCH(QString, plays);
    const QString cwdFile = cwd_ + "/tik.wav";
    const QString xdgFile = dataDir2_ + "/triviada/sounds/tik.wav";
    auto content = [](const QString& kind) {
        if (kind == "junk")
            return QByteArray("this is no sound file\n");
        if (kind == "empty")
            return wavBytes(8000, 1, 16, QByteArray());
        return validWav();
    };
    if (!inCwd.isEmpty())
        QVERIFY(write(cwdFile, content(inCwd)));
    if (!inXdg.isEmpty())
        QVERIFY(write(xdgFile, content(inXdg)));

    QtSound sound;
    const QString expected = plays == "cwd" ? cwdFile : plays == "xdg" ? xdgFile : QString();
    QCOMPARE(sound.resolve("tik"), expected);
    QCOMPARE(sound.resolve("no-such-sound"), QString());
}

void SoundTest::resolveLooksUpEachNameOnce()
{
    const QString file = cwd_ + "/tik.wav";
    QtSound sound;
    QCOMPARE(sound.resolve("tik"), QString());
    QVERIFY(write(file, validWav()));
    QCOMPARE(sound.resolve("tik"), QString()); // still the tone: not looked up again

    QtSound later;
    QCOMPARE(later.resolve("tik"), file);
    QVERIFY(QFile::remove(file));
    QCOMPARE(later.resolve("tik"), file); // the samples were read; the file is not needed
}

void SoundTest::readWavKeepsTheSamples_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("sampleFormat");
    QTest::addColumn<QByteArray>("samples");
    QTest::newRow("16-bit mono") << wavBytes(8000, 1, 16, ramp(800)) << 8000 << 1
                                 << int(QAudioFormat::Int16) << ramp(800);
    QTest::newRow("16-bit stereo") << wavBytes(44100, 2, 16, ramp(4000)) << 44100 << 2
                                   << int(QAudioFormat::Int16) << ramp(4000);
    QTest::newRow("8-bit mono") << wavBytes(22050, 1, 8, ramp(301)) << 22050 << 1
                                << int(QAudioFormat::UInt8) << ramp(301);
    // A data chunk of an odd size is followed by a pad byte, which is no sample.
    QTest::newRow("8-bit with its pad byte")
        << wavBytes(22050, 1, 8, ramp(301)) + QByteArray(1, '\0') << 22050 << 1
        << int(QAudioFormat::UInt8) << ramp(301);
    // Qt's decoder hands 24-bit samples on as 16-bit ones, their low byte dropped.
    QByteArray high;
    const QByteArray wide = ramp(300);
    for (int i = 0; i < wide.size(); i += 3)
        high.append(wide.mid(i + 1, 2));
    QTest::newRow("24-bit mono") << wavBytes(8000, 1, 24, wide) << 8000 << 1
                                 << int(QAudioFormat::Int16) << high;
    // clang-format on
}

void SoundTest::readWavKeepsTheSamples()
{
    QFETCH(QByteArray, file);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, sampleFormat);
    QFETCH(QByteArray, samples);
    const QString path = cwd_ + "/s.wav";
    QVERIFY(write(path, file));
    const std::optional<SoundClip> clip = sound_clip::readWav(path);
    QVERIFY(clip.has_value());
    QCOMPARE(clip->format.sampleRate(), rate);
    QCOMPARE(clip->format.channelCount(), channels);
    QCOMPARE(int(clip->format.sampleFormat()), sampleFormat);
    QCOMPARE(clip->samples, samples);
}

void SoundTest::readWavRefusesWhatItCannotPlay_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("file"); // "" with no file at all
    QTest::newRow("no such file") << QByteArray();
    QTest::newRow("text") << QByteArray("RIFF? no, just text that is long enough to parse\n");
    QTest::newRow("header only, no samples") << wavBytes(8000, 1, 16, QByteArray());
    // Qt's decoder waits for the rest of a file shorter than its header says.
    QTest::newRow("shorter than its header says") << wavBytes(8000, 2, 16, ramp(1001), 4000);
    QByteArray notPcm = wavBytes(8000, 1, 16, ramp(100));
    notPcm[20] = 2; // format tag ADPCM
    QTest::newRow("not PCM") << notPcm;
    // clang-format on
}

void SoundTest::readWavRefusesWhatItCannotPlay()
{
    QFETCH(QByteArray, file);
    const QString path = cwd_ + "/s.wav";
    if (!file.isEmpty())
        QVERIFY(write(path, file));
    QVERIFY(!sound_clip::readWav(path).has_value());
}

void SoundTest::toneIsAShortSoftBeep_data()
{
    // clang-format off
    QTest::addColumn<QAudioFormat>("format");
    QTest::newRow("its own format") << sound_clip::toneFormat();
    QTest::newRow("16-bit stereo 48 kHz") << makeFormat(48000, 2, QAudioFormat::Int16);
    QTest::newRow("float mono 48 kHz") << makeFormat(48000, 1, QAudioFormat::Float);
    QTest::newRow("8-bit mono 22 kHz") << makeFormat(22050, 1, QAudioFormat::UInt8);
    QTest::newRow("32-bit six channels") << makeFormat(44100, 6, QAudioFormat::Int32);
    // clang-format on
}

void SoundTest::toneIsAShortSoftBeep()
{
    QFETCH(QAudioFormat, format);
    const SoundClip tone = sound_clip::makeTone(format);
    QCOMPARE(tone.format, format);
    const qsizetype frames = qRound(format.sampleRate() * sound_clip::kToneMs / 1000.0);
    QCOMPARE(tone.samples.size(), frames * format.bytesPerFrame());

    const QVector<double> first = channelValues(tone, 0);
    QCOMPARE(first.size(), frames);
    for (int c = 1; c < format.channelCount(); ++c)
        QCOMPARE(channelValues(tone, c), first);

    // Soft at both ends, full in the middle.
    const double quantum = format.sampleFormat() == QAudioFormat::UInt8 ? 1.0 / 127 : 1e-4;
    QVERIFY2(std::abs(first.first()) <= quantum, qPrintable(QString::number(first.first())));
    QVERIFY2(std::abs(first.last()) <= 0.01, qPrintable(QString::number(first.last())));
    double peak = 0, edgePeak = 0;
    const int fade = format.sampleRate() * sound_clip::kToneFadeMs / 1000;
    for (int n = 0; n < first.size(); ++n) {
        peak = std::max(peak, std::abs(first[n]));
        if (n < fade / 4 || n >= first.size() - fade / 4)
            edgePeak = std::max(edgePeak, std::abs(first[n]));
    }
    QVERIFY2(std::abs(peak - sound_clip::kTonePeak) < 0.01, qPrintable(QString::number(peak)));
    // A quarter into the raised-cosine ramp, the level is 0.15 of the peak.
    QVERIFY2(edgePeak < 0.16 * sound_clip::kTonePeak, qPrintable(QString::number(edgePeak)));

    // Its pitch: a sine crosses zero twice a period.
    int crossings = 0;
    for (int n = 1; n < first.size(); ++n)
        crossings += (first[n - 1] < 0) != (first[n] < 0);
    const double expected = 2 * sound_clip::kToneHz * frames / format.sampleRate();
    QVERIFY2(std::abs(crossings - expected) <= 3,
             qPrintable(QString("%1 zero crossings, %2 expected").arg(crossings).arg(expected)));
}

void SoundTest::toneOfAnInvalidFormatIsEmpty()
{
    QVERIFY(sound_clip::makeTone(QAudioFormat()).samples.isEmpty());
    QVERIFY(sound_clip::makeTone(makeFormat(44100, 1, QAudioFormat::Unknown)).samples.isEmpty());
}

void SoundTest::playWithoutSoundServerDoesNothingQuietly()
{
    QVERIFY(write(cwd_ + "/tik.wav", validWav()));
    // Whatever Qt says once on finding no server, it has said by now.
    QVERIFY2(QMediaDevices::defaultAudioOutput().isNull(), "a sound server answered");

    captured.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    {
        QtSound sound;
        for (int tick = 0; tick < 25; ++tick) {
            sound.play(tick % 6 == 5 ? "gong" : "tik");
            sound.play("no-such-sound");
            QCoreApplication::processEvents();
        }
        QTest::qWait(50);
    }
    qInstallMessageHandler(previous);
    QCOMPARE(captured, QStringList());
}

QTEST_GUILESS_MAIN(SoundTest)
#include "test_sound.moc"
