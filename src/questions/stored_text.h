#pragma once

#include "questions/text_decoding.h"

#include <QString>

#include <memory>

class OwnedBytes;

// One text of the question bank: a line of the question file, kept as the file's bytes and
// decoded only when it is asked for, or a text given as it is. Copies share the bytes.
class StoredText {
  public:
    StoredText() = default;
    StoredText(QString text) : given_(std::move(text)) {}
    StoredText(std::shared_ptr<const OwnedBytes> file, qsizetype begin, qsizetype size,
               text::Encoding encoding);

    bool isEmpty() const { return file_ ? size_ == 0 : given_.isEmpty(); }
    // How many bytes text() decodes: none for a text given as it is.
    qsizetype bytesToDecode() const { return file_ ? size_ : 0; }

    // The whole text, decoded now.
    QString text() const;
    // The text's first `count` UTF-16 code units, or all of it where it is shorter: what
    // text().left(count) gives, without decoding the rest.
    QString head(qsizetype count) const;

  private:
    QString given_;
    std::shared_ptr<const OwnedBytes> file_;
    qsizetype begin_ = 0;
    qsizetype size_ = 0;
    text::Encoding encoding_ = text::Encoding::Windows1251;
};
