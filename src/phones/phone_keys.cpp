/*
 * Wraps Qt's system random source and HMAC, and adds the comparison and XOR of byte strings.
 */
#include "phones/phone_keys.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <vector>

namespace phone_keys {

QByteArray randomBytes(int count)
{
    // Rounds up to whole 32-bit words: 5 bytes draw 2 words, and the copy leaves off the last 3
    // bytes.
    std::vector<quint32> words(std::size_t(count + 3) / 4);
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    return QByteArray(reinterpret_cast<const char*>(words.data()), count);
}

QByteArray mac(const QByteArray& key, const QByteArray& text)
{
    // Qt takes the message first and the key second.
    return QMessageAuthenticationCode::hash(text, key, QCryptographicHash::Sha256);
}

bool sameBytes(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    // Gathers the differences without leaving the loop early.
    unsigned char differ = 0;
    for (qsizetype n = 0; n < a.size(); ++n)
        differ |= static_cast<unsigned char>(a[n] ^ b[n]);
    return differ == 0;
}

QByteArray mixed(const QByteArray& a, const QByteArray& b)
{
    // XOR undoes itself, so mixing the result with b again gives a: 5a ^ 0f is 55, and 55 ^ 0f is
    // 5a.
    QByteArray result(a.size(), '\0');
    for (qsizetype n = 0; n < a.size() && n < b.size(); ++n)
        result[n] = char(a[n] ^ b[n]);
    return result;
}

} // namespace phone_keys
