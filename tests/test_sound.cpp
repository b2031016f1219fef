// The sound layer without a sound server: where a name's file is found, what is read from
// it, the built-in tone, and that the service is silent in every sense when there is no
// server to play to.

#include "sound/pulse_sound.h"
#include "sound/sound_library.h"
#include "sound/sound_lookup.h"
#include "sound/tone.h"
#include "sound/wav_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray u16(quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    return QByteArray(b, 2);
}
QByteArray u32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

// A RIFF chunk: its id, its size and its body, and the pad byte after an odd-sized body.
QByteArray chunk(const char* id, const QByteArray& body)
{
    QByteArray out = QByteArray(id, 4) + u32(quint32(body.size())) + body;
    if (body.size() % 2)
        out.append('\0');
    return out;
}

// The body of a plain format chunk.
QByteArray fmtBody(quint16 tag, int channels, int rate, int bits)
{
    return u16(tag) + u16(quint16(channels)) + u32(quint32(rate)) +
           u32(quint32(rate * channels * bits / 8)) + u16(quint16(channels * bits / 8)) +
           u16(quint16(bits));
}

// The body of a WAVE_FORMAT_EXTENSIBLE format chunk whose sub-format is `subTag`.
QByteArray extensibleBody(quint16 subTag, int channels, int rate, int bits)
{
    static const char kGuidTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
    return fmtBody(0xFFFE, channels, rate, bits) + u16(22) + u16(quint16(bits)) + u32(0x3) +
           u16(subTag) + QByteArray(kGuidTail, 14);
}

QByteArray riff(const QByteArray& chunks)
{
    return "RIFF" + u32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// A canonical 44-byte-header PCM WAV. `declaredBytes` < 0 declares the real data size.
QByteArray wavBytes(int rate, int channels, int bits, const QByteArray& data,
                    qint64 declaredBytes = -1)
{
    const quint32 dataSize = quint32(declaredBytes < 0 ? data.size() : declaredBytes);
    return "RIFF" + u32(36 + dataSize) + "WAVE" + chunk("fmt ", fmtBody(1, channels, rate, bits)) +
           "data" + u32(dataSize) + data;
}

// Bytes 3, 10, 17, ... as sample data, easy to compare.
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

QStringList captured;
void capture(QtMsgType, const QMessageLogContext&, const QString& message) { captured << message; }

// What the process writes on its standard error while it lives.
class StderrCapture {
  public:
    explicit StderrCapture(const QString& path)
        : saved_(::dup(STDERR_FILENO)),
          file_(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600))
    {
        std::fflush(stderr);
        ::dup2(file_, STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        ::close(file_);
        saved_ = -1;
    }

  private:
    int saved_;
    int file_;
};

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
    void soundsBesideTurAreFoundInAFolderOfAnyName();

    void resolveFollowsTheLookupOrder_data();
    void resolveFollowsTheLookupOrder();
    void resolveLooksUpEachNameOnce();

    void readWavKeepsTheSamples_data();
    void readWavKeepsTheSamples();
    void readWavRefusesWhatItCannotPlay_data();
    void readWavRefusesWhatItCannotPlay();
    void readWavKeepsTheBeginningOfAHugeFile();

    void toneIsAShortSoftBeep();

    void playWithoutSoundServerDoesNothingQuietly();

  private:
    std::unique_ptr<QTemporaryDir> tmp_;
    QString savedCwd_;
    QString cwd_, dataHome_, dataDir1_, dataDir2_;
};

void SoundTest::initTestCase()
{
    // No sound server, whatever runs on this machine: the socket named here does not exist.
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
        QStringLiteral("."),
        QStringLiteral(TRIVIADA_DATA_DIR "/sounds"),
        dataHome_ + "/triviada/sounds",
        dataDir1_ + "/triviada/sounds",
        dataDir2_ + "/triviada/sounds",
    };
    QCOMPARE(sound_lookup::soundFolders(), expected);
}

void SoundTest::soundsBesideTurAreFoundInAFolderOfAnyName()
{
    // A folder named in Windows-1251 under a UTF-8 locale: its name does not decode, and
    // QDir::currentPath() spells it with stand-in characters that name no folder at all.
    const QByteArray folder = QFile::encodeName(tmp_->path()) + "/\xe8\xe3\xf0\xe0-\xff";
    QVERIFY(::mkdir(folder.constData(), 0700) == 0);
    QVERIFY(::chdir(folder.constData()) == 0);
    {
        QFile file(QStringLiteral("tik.wav"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(validWav());
    }
    QVERIFY(!QFileInfo::exists(QDir::currentPath() + "/tik.wav"));

    const QString found = sound_lookup::findSoundFile("tik", sound_lookup::soundFolders());
    QCOMPARE(found, QStringLiteral("./tik.wav"));
    QVERIFY(wav_file::read(found).has_value());
    SoundLibrary library;
    QCOMPARE(library.resolve("tik"), found);
}

void SoundTest::resolveFollowsTheLookupOrder_data()
{
    // clang-format off
    // What "tik.wav" is in the working directory and in the second XDG data folder.
    QTest::addColumn<QString>("inCwd");
    QTest::addColumn<QString>("inXdg");
    QTest::addColumn<QString>("plays"); // "cwd", "xdg" or "tone"
    QTest::newRow("the working directory wins") << "wav" << "wav" << "cwd";
    QTest::newRow("an XDG data folder when the cwd has none") << "" << "wav" << "xdg";
    QTest::newRow("no file anywhere") << "" << "" << "tone";
    QTest::newRow("no WAV in the cwd") << "junk" << "" << "tone";
    QTest::newRow("a WAV without samples") << "empty" << "" << "tone";
    // clang-format on
}

void SoundTest::resolveFollowsTheLookupOrder()
{
    QFETCH(QString, inCwd);
    QFETCH(QString, inXdg);
    QFETCH(QString, plays);
    const QString xdgFile = dataDir2_ + "/triviada/sounds/tik.wav";
    auto content = [](const QString& kind) {
        if (kind == "junk")
            return QByteArray("this is no sound file\n");
        if (kind == "empty")
            return wavBytes(8000, 1, 16, QByteArray());
        return validWav();
    };
    if (!inCwd.isEmpty())
        QVERIFY(write(cwd_ + "/tik.wav", content(inCwd)));
    if (!inXdg.isEmpty())
        QVERIFY(write(xdgFile, content(inXdg)));

    SoundLibrary library;
    const QString expected = plays == "cwd"   ? QStringLiteral("./tik.wav")
                             : plays == "xdg" ? xdgFile
                                              : QString();
    QCOMPARE(library.resolve("tik"), expected);
    QCOMPARE(library.resolve("no-such-sound"), QString());
    // A name without a file plays the tone's samples.
    QCOMPARE(library.entry("no-such-sound").clip.samples, library.tone().samples);
    if (plays == "tone")
        QCOMPARE(library.entry("tik").clip.samples, library.tone().samples);
    else
        QCOMPARE(library.entry("tik").clip.samples, ramp(800));
}

void SoundTest::resolveLooksUpEachNameOnce()
{
    const QString file = cwd_ + "/tik.wav";
    SoundLibrary library;
    QCOMPARE(library.resolve("tik"), QString());
    QVERIFY(write(file, validWav()));
    QCOMPARE(library.resolve("tik"), QString()); // still the tone: not looked up again

    SoundLibrary later;
    QCOMPARE(later.resolve("tik"), QStringLiteral("./tik.wav"));
    QVERIFY(QFile::remove(file));
    QCOMPARE(later.entry("tik").clip.samples, ramp(800)); // read once; the file is not needed
}

void SoundTest::readWavKeepsTheSamples_data()
{
    using S = SoundClip::Sample;
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("sample");
    QTest::addColumn<QByteArray>("samples");
    const QByteArray r301 = ramp(301), r600 = ramp(600);
    // clang-format off
    QTest::newRow("16-bit mono")
        << wavBytes(8000, 1, 16, ramp(800)) << 8000 << 1 << int(S::Int16) << ramp(800);
    QTest::newRow("16-bit stereo")
        << wavBytes(44100, 2, 16, ramp(4000)) << 44100 << 2 << int(S::Int16) << ramp(4000);
    QTest::newRow("8-bit mono")
        << wavBytes(22050, 1, 8, r301) << 22050 << 1 << int(S::UInt8) << r301;
    // A data chunk of an odd size is followed by a pad byte, which is no sample.
    QTest::newRow("8-bit with its pad byte")
        << wavBytes(22050, 1, 8, r301) + QByteArray(1, '\0') << 22050 << 1 << int(S::UInt8) << r301;
    QTest::newRow("24-bit mono")
        << wavBytes(8000, 1, 24, ramp(300)) << 8000 << 1 << int(S::Int24) << ramp(300);
    QTest::newRow("32-bit stereo")
        << wavBytes(48000, 2, 32, r600) << 48000 << 2 << int(S::Int32) << r600;
    QTest::newRow("32-bit float")
        << riff(chunk("fmt ", fmtBody(3, 1, 48000, 32)) + chunk("data", r600)) << 48000 << 1
        << int(S::Float32) << r600;
    QTest::newRow("extensible, 16-bit PCM")
        << riff(chunk("fmt ", extensibleBody(1, 2, 44100, 16)) + chunk("data", r600)) << 44100 << 2
        << int(S::Int16) << r600;
    QTest::newRow("extensible, 24-bit PCM")
        << riff(chunk("fmt ", extensibleBody(1, 2, 96000, 24)) + chunk("data", r600)) << 96000 << 2
        << int(S::Int24) << r600;
    QTest::newRow("extensible, float")
        << riff(chunk("fmt ", extensibleBody(3, 1, 48000, 32)) + chunk("data", r600)) << 48000 << 1
        << int(S::Float32) << r600;
    // Chunks of other kinds before and between, one of an odd size with its pad byte.
    QTest::newRow("other chunks around")
        << riff(chunk("LIST", "INFOabc") + chunk("fmt ", fmtBody(1, 1, 8000, 16)) +
                chunk("fact", u32(300)) + chunk("data", r600) + chunk("LIST", "x"))
        << 8000 << 1 << int(S::Int16) << r600;
    // The size a program writes when it streams the file and never fills the size in.
    QTest::newRow("data of unknown size")
        << riff(chunk("fmt ", fmtBody(1, 1, 8000, 16))) + "data" + u32(0xFFFFFFFF) + r600 << 8000
        << 1 << int(S::Int16) << r600;
    QTest::newRow("data of size 0")
        << riff(chunk("fmt ", fmtBody(1, 1, 8000, 16))) + "data" + u32(0) + r600 << 8000 << 1
        << int(S::Int16) << r600;
    // A last frame cut short is left out.
    QTest::newRow("half a frame at the end")
        << wavBytes(8000, 2, 16, ramp(602)) << 8000 << 2 << int(S::Int16) << r600;
    // clang-format on
}

void SoundTest::readWavKeepsTheSamples()
{
    QFETCH(QByteArray, file);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, sample);
    QFETCH(QByteArray, samples);
    const QString path = cwd_ + "/s.wav";
    QVERIFY(write(path, file));
    const std::optional<SoundClip> clip = wav_file::read(path);
    QVERIFY(clip.has_value());
    QCOMPARE(clip->rate, rate);
    QCOMPARE(clip->channels, channels);
    QCOMPARE(int(clip->sample), sample);
    QCOMPARE(clip->samples, samples);
}

void SoundTest::readWavRefusesWhatItCannotPlay_data()
{
    QTest::addColumn<QByteArray>("file"); // "" with no file at all
    const QByteArray samples = ramp(600);
    const QByteArray fmt16 = chunk("fmt ", fmtBody(1, 1, 8000, 16));
    QByteArray notPcm = wavBytes(8000, 1, 16, ramp(100));
    notPcm[20] = 2; // format tag ADPCM
    QByteArray badGuid = extensibleBody(1, 1, 8000, 16);
    badGuid[30] = 'X';
    QByteArray rifx = validWav();
    rifx[3] = 'X'; // big-endian RIFF
    // clang-format off
    QTest::newRow("no such file") << QByteArray();
    QTest::newRow("text") << QByteArray("RIFF? no, just text that is long enough to parse\n");
    QTest::newRow("header only, no samples") << wavBytes(8000, 1, 16, QByteArray());
    QTest::newRow("shorter than its header says") << wavBytes(8000, 2, 16, ramp(1001), 4000);
    QTest::newRow("not PCM") << notPcm;
    QTest::newRow("big-endian RIFX") << rifx;
    QTest::newRow("no format chunk") << riff(chunk("data", samples));
    QTest::newRow("data before the format") << riff(chunk("data", samples) + fmt16);
    QTest::newRow("no data chunk") << riff(fmt16 + chunk("LIST", "abcd"));
    QTest::newRow("a format chunk too short")
        << riff(chunk("fmt ", fmtBody(1, 1, 8000, 16).left(14)) + chunk("data", samples));
    QTest::newRow("12-bit samples")
        << riff(chunk("fmt ", fmtBody(1, 1, 8000, 12)) + chunk("data", samples));
    QTest::newRow("64-bit float")
        << riff(chunk("fmt ", fmtBody(3, 1, 8000, 64)) + chunk("data", samples));
    QTest::newRow("no channels")
        << riff(chunk("fmt ", fmtBody(1, 0, 8000, 16)) + chunk("data", samples));
    QTest::newRow("no rate") << riff(chunk("fmt ", fmtBody(1, 1, 0, 16)) + chunk("data", samples));
    QTest::newRow("extensible, unknown GUID")
        << riff(chunk("fmt ", badGuid) + chunk("data", samples));
    QTest::newRow("extensible, cut short")
        << riff(chunk("fmt ", extensibleBody(1, 1, 8000, 16).left(30)) + chunk("data", samples));
    QTest::newRow("less than one frame") << wavBytes(8000, 2, 16, ramp(3));
    // clang-format on
}

void SoundTest::readWavRefusesWhatItCannotPlay()
{
    QFETCH(QByteArray, file);
    const QString path = cwd_ + "/s.wav";
    if (!file.isEmpty())
        QVERIFY(write(path, file));
    QVERIFY(!wav_file::read(path).has_value());
}

void SoundTest::readWavKeepsTheBeginningOfAHugeFile()
{
    const qsizetype kept = 16 * 1024 * 1024; // the most of a sound's data that is read
    // Data a little longer than kept, in an odd number of stereo 16-bit frames' bytes.
    const qsizetype size = kept + 4 * 1000 + 2;
    const QByteArray data(size, '\x11');
    const QString path = cwd_ + "/huge.wav";
    QVERIFY(write(path, wavBytes(44100, 2, 16, data)));
    const std::optional<SoundClip> clip = wav_file::read(path);
    QVERIFY(clip.has_value());
    QCOMPARE(clip->samples.size(), kept);
    QCOMPARE(clip->samples, data.left(kept));
}

void SoundTest::toneIsAShortSoftBeep()
{
    // What the beep is, in figures of its own: a change of the tone's constants shows here.
    constexpr int kRate = 44100;  // Hz
    constexpr int kFrames = 6615; // 150 ms
    constexpr int kFade = 441;    // 10 ms at either end
    constexpr double kPeak = 0.5; // of full scale
    constexpr double kHz = 880.0;
    const SoundClip clip = tone::make();
    QCOMPARE(int(clip.sample), int(SoundClip::Sample::Int16));
    QCOMPARE(clip.rate, kRate);
    QCOMPARE(clip.channels, 1);
    const int frames = kFrames;
    QCOMPARE(clip.samples.size(), qsizetype(frames) * 2);
    QVector<double> v;
    for (int n = 0; n < frames; ++n)
        v << qFromLittleEndian<qint16>(clip.samples.constData() + 2 * n) / 32767.0;

    // Soft at both ends, full in the middle.
    QVERIFY2(std::abs(v.first()) <= 1e-4, qPrintable(QString::number(v.first())));
    QVERIFY2(std::abs(v.last()) <= 0.01, qPrintable(QString::number(v.last())));
    double peak = 0, edgePeak = 0;
    const int fade = kFade;
    for (int n = 0; n < frames; ++n) {
        peak = std::max(peak, std::abs(v[n]));
        if (n < fade / 4 || n >= frames - fade / 4)
            edgePeak = std::max(edgePeak, std::abs(v[n]));
    }
    QVERIFY2(std::abs(peak - kPeak) < 0.01, qPrintable(QString::number(peak)));
    // A quarter into the raised-cosine ramp, the level is 0.15 of the peak.
    QVERIFY2(edgePeak < 0.16 * kPeak, qPrintable(QString::number(edgePeak)));

    // Its pitch: a sine crosses zero twice a period.
    int crossings = 0;
    for (int n = 1; n < frames; ++n)
        crossings += (v[n - 1] < 0) != (v[n] < 0);
    const double expected = 2 * kHz * frames / kRate;
    QVERIFY2(std::abs(crossings - expected) <= 3,
             qPrintable(QString("%1 zero crossings, %2 expected").arg(crossings).arg(expected)));
}

void SoundTest::playWithoutSoundServerDoesNothingQuietly()
{
    QVERIFY(write(cwd_ + "/tik.wav", validWav()));
    captured.clear();
    const QString errors = tmp_->filePath("stderr.txt");
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    {
        StderrCapture stderrCapture(errors);
        {
            PulseSound sound;
            sound.prepare("tik");
            sound.prepare("gong");
            for (int tick = 0; tick < 25; ++tick) {
                sound.play(tick % 6 == 5 ? "gong" : "tik");
                sound.play("no-such-sound");
                QTest::qWait(tick % 5 == 0 ? 150 : 0); // across the service's attempts to connect
            }
        }
    }
    qInstallMessageHandler(previous);
    QCOMPARE(captured, QStringList());
    QFile written(errors);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray());
}

QTEST_GUILESS_MAIN(SoundTest)
#include "test_sound.moc"
