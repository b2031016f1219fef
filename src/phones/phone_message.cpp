/*
 * Turns one untrusted text frame into a typed Message, or into nothing, and builds the texts that
 * proofs are computed over. read() bounds the size, parses the JSON and picks a reader by the "t"
 * field; that reader demands its exact set of fields and checks each value before it fills a
 * Message. A Message is therefore well formed but not yet proven: the proofs and codes in it are
 * only carried, not checked here.
 */
#include "phones/phone_message.h"

#include "phones/phone_keys.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

namespace phone_message {

namespace {

// Exactly these fields, no more.
bool hasFields(const QJsonObject& object, const QStringList& fields)
{
    // Equal size plus every listed name present means there is no extra field, as long as the list
    // has no duplicates.
    if (object.size() != fields.size())
        return false;
    for (const QString& field : fields)
        if (!object.contains(field))
            return false;
    return true;
}

// Decodes exactly `count` bytes of lowercase hexadecimal: 16 bytes need 32 characters.
std::optional<QByteArray> bytes(const QJsonValue& value, int count)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (text.size() != 2 * count)
        return std::nullopt;
    // Checked by hand because fromHex() skips characters that are not hexadecimal and would return
    // fewer bytes than asked for.
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return std::nullopt;
    return QByteArray::fromHex(text.toLatin1());
}

// Takes ASCII letters and digits alone, so characters equal bytes, toLatin1() loses nothing, and
// no line break can enter the text of commandText().
std::optional<QByteArray> word(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (text.isEmpty() || text.size() > kMostWordBytes)
        return std::nullopt;
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return std::nullopt;
    return text.toLatin1();
}

// A team's name as the host will read it: printable, on one line.
std::optional<QString> name(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    // Trims the ends and turns tabs and line breaks into single spaces, so the length is measured
    // on what is kept. An empty name passes.
    const QString text = value.toString().simplified();
    if (text.size() > kMostNameChars)
        return std::nullopt;
    // Surrogates are refused too, which excludes characters outside the 16-bit range, such as most
    // emoji.
    for (QChar c : text)
        if (!c.isPrint() || c.isSurrogate())
            return std::nullopt;
    return text;
}

std::optional<Message> pair(const QJsonObject& object)
{
    if (!hasFields(object, {"t", "nonce", "proof", "name"}))
        return std::nullopt;
    const auto nonce = bytes(object["nonce"], phone_keys::kNonceBytes);
    const auto proof = bytes(object["proof"], phone_keys::kMacBytes);
    const auto given = name(object["name"]);
    if (!nonce || !proof || !given)
        return std::nullopt;
    Message message;
    message.kind = Kind::Pair;
    message.nonce = *nonce;
    message.proof = *proof;
    message.name = *given;
    return message;
}

std::optional<Message> hello(const QJsonObject& object)
{
    if (!hasFields(object, {"t", "id", "proof"}))
        return std::nullopt;
    const auto id = bytes(object["id"], kIdBytes);
    const auto proof = bytes(object["proof"], phone_keys::kMacBytes);
    if (!id || !proof)
        return std::nullopt;
    Message message;
    message.kind = Kind::Hello;
    message.id = *id;
    message.proof = *proof;
    return message;
}

std::optional<Message> command(const QJsonObject& object)
{
    if (!hasFields(object, {"t", "seq", "body", "mac"}))
        return std::nullopt;
    const QJsonValue seq = object["seq"];
    // JSON numbers are doubles, which hold whole numbers exactly up to this limit. The range is
    // tested before the cast, since casting a double that does not fit is undefined; the last test
    // refuses fractions, as 1.5 casts to 1.
    const double figure = seq.toDouble(-1);
    if (!seq.isDouble() || figure < 1 || figure > double(kMostSeq) || figure != qint64(figure))
        return std::nullopt;
    const auto body = word(object["body"]);
    const auto mac = bytes(object["mac"], phone_keys::kMacBytes);
    if (!body || !mac)
        return std::nullopt;
    Message message;
    message.kind = Kind::Command;
    message.seq = qint64(figure);
    message.body = *body;
    message.mac = *mac;
    return message;
}

} // namespace

std::optional<Message> read(QByteArrayView frame)
{
    // The size is bounded before the parser does any work on the frame.
    if (frame.isEmpty() || frame.size() > kMostBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(frame.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // A missing "t" gives an undefined value, which equals none of the words and ends in nullopt.
    const QJsonValue kind = object["t"];
    if (kind == QLatin1String("pair"))
        return pair(object);
    if (kind == QLatin1String("hello"))
        return hello(object);
    if (kind == QLatin1String("cmd"))
        return command(object);
    return std::nullopt;
}

// Each text starts with a word of its own, so a code made for one purpose does not fit another
// over the same challenge.
QByteArray pairText(const QByteArray& challenge, const QByteArray& nonce)
{
    return "pair\n" + challenge.toHex() + '\n' + nonce.toHex();
}

QByteArray helloText(const QByteArray& challenge) { return "hello\n" + challenge.toHex(); }

// The parts are separated by line breaks, which none of them contains, so two different commands
// cannot give the same text. Sequence 7 is written as plain decimal 7.
QByteArray commandText(const QByteArray& challenge, qint64 seq, const QByteArray& body)
{
    return "cmd\n" + challenge.toHex() + '\n' + QByteArray::number(seq) + '\n' + body;
}

// Takes the same inputs as pairText(); only the first word differs, so the wrapping key is not the
// proof that travelled over the network.
QByteArray wrapText(const QByteArray& challenge, const QByteArray& nonce)
{
    return "wrap\n" + challenge.toHex() + '\n' + nonce.toHex();
}

} // namespace phone_message
