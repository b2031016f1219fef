#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The secrets of the phones: made from the system's random source, and the one message
// authentication code the page computes too (HMAC-SHA-256).
namespace phone_keys {

inline constexpr int kSecretBytes = 32; // a phone's credential, 256 bits
inline constexpr int kNonceBytes = 16;  // a connection's challenge, 128 bits
inline constexpr int kMacBytes = 32;

// `count` bytes from the operating system's random source.
QByteArray randomBytes(int count);
QByteArray mac(const QByteArray& key, const QByteArray& text);
// Compares in a time that does not depend on where the two differ.
bool sameBytes(QByteArrayView a, QByteArrayView b);
// a ^ b, byte for byte; the two are of one length.
QByteArray mixed(const QByteArray& a, const QByteArray& b);

} // namespace phone_keys
