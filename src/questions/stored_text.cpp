#include "questions/stored_text.h"

#include "questions/owned_bytes.h"

StoredText::StoredText(std::shared_ptr<const OwnedBytes> file, qsizetype begin, qsizetype size,
                       text::Encoding encoding)
    : file_(std::move(file)), begin_(begin), size_(size), encoding_(encoding)
{
}

QString StoredText::text() const
{
    return file_ ? text::decode(file_->view(begin_, size_), encoding_) : given_;
}

QString StoredText::head(qsizetype count) const
{
    if (!file_)
        return given_.left(count);
    qsizetype bytes = std::min(size_, count);
    if (encoding_ == text::Encoding::Utf8 && count < size_) {
        // A UTF-8 character takes at most three bytes for each UTF-16 code unit it gives, and
        // the cut must not fall inside one. (The text is valid UTF-8, or it would not be read
        // as UTF-8.)
        bytes = std::min(size_, 3 * (count + 1));
        bytes = text::wholeCharactersEnd(file_->data() + begin_, bytes);
    }
    return text::decode(file_->view(begin_, bytes), encoding_).left(count);
}
