#include "questions/stored_text.h"

#include "questions/owned_bytes.h"

#include <array>
#include <mutex>

namespace {

// The two texts decoded last. The open question and its answer are asked for again and again
// (by the strips, by the host console after every event), and a long one would be decoded
// anew each time. A cached text is shared with whoever shows it, so it costs memory only once
// nobody shows it any more, and then for two texts at most. The file is held weakly: a bank
// let go is not kept alive, and a new one is never taken for it.
struct Decoded {
    std::weak_ptr<const OwnedBytes> file;
    qsizetype begin = 0;
    qsizetype size = 0;
    QString text;
};

std::mutex cacheMutex;
std::array<Decoded, 2> cache;
std::size_t oldest = 0;

bool sameFile(const std::weak_ptr<const OwnedBytes>& a, const std::shared_ptr<const OwnedBytes>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

StoredText::StoredText(std::shared_ptr<const OwnedBytes> file, qsizetype begin, qsizetype size,
                       text::Encoding encoding)
    : file_(std::move(file)), begin_(begin), size_(size), encoding_(encoding)
{
}

QString StoredText::text() const
{
    if (!file_)
        return given_;
    {
        const std::lock_guard<std::mutex> lock(cacheMutex);
        for (const Decoded& decoded : cache)
            if (decoded.begin == begin_ && decoded.size == size_ && sameFile(decoded.file, file_))
                return decoded.text;
    }
    QString text = text::decode(file_->view(begin_, size_), encoding_);
    const std::lock_guard<std::mutex> lock(cacheMutex);
    cache[oldest] = {file_, begin_, size_, text};
    oldest = (oldest + 1) % cache.size();
    return text;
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
