#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// What a phone may send, read from one WebSocket text frame. The reader takes only the
// forms below, each field of its type and length and nothing more; anything else is no
// message. It trusts nothing of the frame: it is what a stranger on the Wi-Fi reaches first.
//
//   {"t":"pair","nonce":N,"proof":P,"name":S}   pairing with a code from the console:
//       N the phone's own 16 random bytes, P = mac(code, "pair\n" + challenge + "\n" + N),
//       S the name a team's captain gives (at most kMostNameChars), or "" for the host.
//   {"t":"hello","id":I,"proof":P}              a paired phone back on a new connection:
//       P = mac(secret, "hello\n" + challenge)
//   {"t":"cmd","seq":Q,"body":B,"mac":M}        a tap: B the command's word, Q one more
//       than the last on this connection, M = mac(secret, "cmd\n" + challenge + "\n" + Q
//       + "\n" + B)
//
// Byte fields are lowercase hexadecimal; the challenge is the connection's, sent by the
// laptop when the phone connects, so that nothing seen on the Wi-Fi plays again.
namespace phone_message {

inline constexpr qsizetype kMostBytes = 1024;
inline constexpr int kMostNameChars = 24;
inline constexpr int kMostWordBytes = 24;
inline constexpr int kIdBytes = 16;
inline constexpr qint64 kMostSeq = qint64(1) << 52;

enum class Kind { Pair, Hello, Command };

struct Message {
    Kind kind = Kind::Pair;
    QByteArray nonce; // pair
    QByteArray proof; // pair, hello
    QString name;     // pair
    QByteArray id;    // hello
    qint64 seq = 0;   // cmd
    QByteArray body;  // cmd
    QByteArray mac;   // cmd
};

std::optional<Message> read(QByteArrayView frame);

// The texts each proof and code is made over, as the page makes them.
QByteArray pairText(const QByteArray& challenge, const QByteArray& nonce);
QByteArray helloText(const QByteArray& challenge);
QByteArray commandText(const QByteArray& challenge, qint64 seq, const QByteArray& body);
// The key that hides a new phone's secret on its way to it.
QByteArray wrapText(const QByteArray& challenge, const QByteArray& nonce);

} // namespace phone_message
