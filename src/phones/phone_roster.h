#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The phones the laptop knows: the host's, the teams' admitted by the host, and the teams'
// still waiting for the host. A phone is known by a random id, public, and proves itself
// with its secret, which only it and the laptop hold. The role is the laptop's alone: a phone
// never tells it.
struct Phone {
    enum class Role { Host, Team };
    QByteArray id;     // phone_message::kIdBytes random bytes
    QByteArray secret; // phone_keys::kSecretBytes random bytes
    QByteArray wrap;   // hides the secret on its way to the phone (phone_message::wrapText)
    Role role = Role::Team;
    int team = 0; // 1 or 2 once admitted
    QString name; // as the captain gave it
    bool admitted = false;
};

class PhoneRoster {
  public:
    static constexpr int kMostPerTeam = 2;
    static constexpr int kMostWaiting = 8;

    // A new host's phone; the one before, if any, is no longer known.
    const Phone& addHost(const QByteArray& wrap);
    // A team's phone waiting for the host; null when too many are waiting.
    const Phone* addCandidate(const QString& name, const QByteArray& wrap);
    // Admits a waiting phone to team 1 or 2; false when that team has its phones already.
    bool admit(const QByteArray& id, int team);
    void remove(const QByteArray& id);

    const Phone* find(const QByteArray& id) const;
    const std::vector<Phone>& phones() const { return phones_; }
    int teamPhones(int team) const;

  private:
    Phone made(Phone::Role role, const QByteArray& wrap) const;

    std::vector<Phone> phones_;
};
