#pragma once

#include "board/board_window.h"
#include "board/form1.h"
#include "named.h"
#include "questions/module1.h"
#include "sound/sound.h"

#include <QApplication>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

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

// Gives Qt's offscreen platform these screens, each a name and its place and size at 96 dpi,
// the first the primary one. The platform reads them from a file in `dir` named on the
// platform string, so this comes before the application is made.
void useOffscreenScreens(const QTemporaryDir& dir,
                         const std::vector<std::pair<const char*, QRect>>& screens);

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
