#pragma once

#include "board/board_window.h"
#include "board/form1.h"
#include "named.h"
#include "questions/module1.h"
#include "sound/sound.h"

#include <QApplication>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <utility>
#include <vector>

// A sound service that only remembers what was asked of it.
class RecordingSound : public SoundService {
  public:
    void play(const QString& name) override { played.append(name); }
    QStringList played;
};

// Puts a question bank in place as start-up would: pairs 1..n from the list, every other
// slot empty.
void loadBank(const std::vector<std::pair<QString, QString>>& pairs);
// A bank of n numbered questions "Q1".."Qn" with answers "A1".."An".
void loadNumberedBank(int n);

// Prepares the application the way the program does (style, fonts, icon).
void prepareApplication();

// Russian test text in Windows-1251, encoded by hand for the letters А to я, Ё, ё and №.
QByteArray cp1251(const char* utf8);

// A screen of Qt's offscreen platform: its name, its place and size in its own pixels, and its
// scale (Qt's device pixels to a logical one), 96 dpi at scale 1.
struct OffscreenScreen {
    const char* name;
    QRect rect;
    int scale = 1;
};
// Gives Qt's offscreen platform these screens, the first the primary one. The platform reads
// them from a file in `dir` named on the platform string, so this comes before the
// application is made.
void useOffscreenScreens(const QTemporaryDir& dir, const std::vector<OffscreenScreen>& screens);

// Runs the QtTest object `Test` in an application whose only screen is a `screen`-sized
// projector (offscreen, 96 dpi): the screen is set before the application starts.
template <typename Test>
int runOnProjector(QSize screen, int argc, char** argv)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    useOffscreenScreens(dir, {{"Projector", QRect(QPoint(0, 0), screen)}});
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

// Writes bytes to a file.
bool writeFile(const QString& path, const QByteArray& bytes);

template <typename T>
T* boardChild(Form1& form, const char* objectName)
{
    return form.controls().window()->template findChild<T*>(QString::fromUtf8(objectName));
}

template <typename T>
T* boardChild(Form1& form, control::Name control)
{
    return boardChild<T>(form, control.spelling());
}
