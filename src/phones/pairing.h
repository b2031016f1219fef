#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <deque>
#include <functional>

// The codes that pair a phone, and the tries at them.
//
// The host's code is 128 random bits, shown only in the console's QR code; the teams' join
// code is six digits a captain types. Each works once: the phone it pairs takes it, and a
// new one is made. Each expires. A phone never sends a code, only a proof made with it
// (phone_message.h), so nothing on the Wi-Fi gives a code away.
//
// Every wrong try counts against the device that made it (its network address): past
// kTriesPerMinute in a minute its tries are turned away unread, while every other device
// tries on as before.
class Pairing {
  public:
    using Clock = std::function<qint64()>; // milliseconds, only ever forward
    enum class Role { Host, Team };
    enum class Verdict { Paired, Wrong, TooMany };

    static constexpr qint64 kHostCodeMs = 5 * 60 * 1000;
    static constexpr qint64 kJoinCodeMs = 10 * 60 * 1000;
    static constexpr qint64 kTriesWindowMs = 60 * 1000;
    static constexpr int kTriesPerMinute = 10;
    static constexpr int kHostCodeBytes = 16;
    static constexpr int kJoinCodeDigits = 6;

    // The system's monotonic clock unless another is given (tests).
    explicit Pairing(Clock clock = {});

    // The codes now, each made anew when it was taken or has expired.
    QByteArray hostCode();
    QByteArray joinCode();
    // Makes a new host code: the one shown before no longer pairs.
    void renewHostCode();

    struct Outcome {
        Verdict verdict = Verdict::Wrong;
        Role role = Role::Team;
        QByteArray code; // the code that paired, now spent
    };
    // A phone's proof over `text` with one of the codes now valid. A proof that fits takes
    // its code.
    Outcome tryProof(const QString& device, const QByteArray& text, const QByteArray& proof);
    // A wrong try of another kind (a credential that fits no phone), counted the same way.
    bool admitsTry(const QString& device);
    void countFailure(const QString& device);

  private:
    struct Code {
        QByteArray text;
        qint64 expires = 0;
    };
    Code& fresh(Code& code, bool host);
    void forget(const QString& device, qint64 now);

    Clock clock_;
    Code host_;
    Code join_;
    QHash<QString, std::deque<qint64>> failures_;
};
