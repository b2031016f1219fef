// Feeds arbitrary frames to the reader of what a phone sends, the first thing a stranger on
// the Wi-Fi reaches, and checks what it promises: a frame past the limit is no message; a
// message has exactly the fields of its kind, each of its length; reading is the same every
// time.
#include "phones/phone_keys.h"
#include "phones/phone_message.h"

#include "promise.h"

#include <QByteArray>

#include <cstdint>

namespace {

void checkMessage(const phone_message::Message& message)
{
    using phone_message::Kind;
    switch (message.kind) {
    case Kind::Pair:
        check(message.nonce.size() == phone_keys::kNonceBytes, "a pairing's nonce is 16 bytes");
        check(message.proof.size() == phone_keys::kMacBytes, "a pairing's proof is 32 bytes");
        check(message.name.size() <= phone_message::kMostNameChars, "a name is short");
        for (QChar c : message.name)
            check(c.isPrint() && !c.isSurrogate(), "a name is printable");
        break;
    case Kind::Hello:
        check(message.id.size() == phone_message::kIdBytes, "an id is 16 bytes");
        check(message.proof.size() == phone_keys::kMacBytes, "a hello's proof is 32 bytes");
        break;
    case Kind::Command:
        check(message.seq >= 1 && message.seq <= phone_message::kMostSeq, "a number in range");
        check(!message.body.isEmpty() && message.body.size() <= phone_message::kMostWordBytes,
              "a command is one short word");
        check(message.mac.size() == phone_keys::kMacBytes, "a tap's code is 32 bytes");
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray frame(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto message = phone_message::read(frame);
    if (frame.size() > phone_message::kMostBytes)
        check(!message, "an oversized frame is no message");
    const auto again = phone_message::read(frame);
    check(bool(message) == bool(again), "the same frame reads the same");
    if (message) {
        checkMessage(*message);
        check(message->kind == again->kind && message->proof == again->proof &&
                  message->mac == again->mac && message->seq == again->seq,
              "the same frame reads the same");
    }
    return 0;
}
