#pragma once

#include "questions/text_table.h"

#include <QString>

#include <array>

// The pictures the lines of a question file name (picture_naming.h), by slot: the question's
// and the answer's, each the name as the line writes it, or empty. The folder is the one the
// question file is in; every name is looked for below it.
enum class PictureSide { Question, Answer };

class PictureNames {
  public:
    const QString& name(PictureSide side, int slot) const;
    void set(PictureSide side, int slot, QString name);
    // Whether any line names a picture.
    bool any() const { return count_ > 0; }

    QString folder;

  private:
    std::array<QString, kSlots> question_;
    std::array<QString, kSlots> answer_;
    int count_ = 0;
};
