/*
 * Keeps the known phones in one vector, with the host's at the front. made() draws a fresh id and
 * secret; a host is admitted at once, while a team's phone waits with team 0 until admit() gives
 * it a team. The references and pointers handed out point into the vector, so they hold only until
 * the next phone is added or removed.
 */
#include "phones/phone_roster.h"

#include "phones/phone_keys.h"
#include "phones/phone_message.h"

#include <algorithm>

Phone PhoneRoster::made(Phone::Role role, const QByteArray& wrap) const
{
    Phone phone;
    phone.id = phone_keys::randomBytes(phone_message::kIdBytes);
    phone.secret = phone_keys::randomBytes(phone_keys::kSecretBytes);
    phone.wrap = wrap;
    phone.role = role;
    return phone;
}

const Phone& PhoneRoster::addHost(const QByteArray& wrap)
{
    // Taking out the old host first keeps at most one host in the roster.
    phones_.erase(
        std::remove_if(phones_.begin(), phones_.end(),
                       [](const Phone& phone) { return phone.role == Phone::Role::Host; }),
        phones_.end());
    Phone phone = made(Phone::Role::Host, wrap);
    phone.admitted = true;
    phones_.insert(phones_.begin(), phone);
    return phones_.front();
}

const Phone* PhoneRoster::addCandidate(const QString& name, const QByteArray& wrap)
{
    const auto waiting = std::count_if(phones_.begin(), phones_.end(),
                                       [](const Phone& phone) { return !phone.admitted; });
    // Admitted phones do not count here: with eight waiting, a ninth is refused until one is
    // admitted or removed.
    if (waiting >= kMostWaiting)
        return nullptr;
    Phone phone = made(Phone::Role::Team, wrap);
    phone.name = name;
    phones_.push_back(phone);
    return &phones_.back();
}

bool PhoneRoster::admit(const QByteArray& id, int team)
{
    auto found = std::find_if(phones_.begin(), phones_.end(),
                              [&id](const Phone& phone) { return phone.id == id; });
    // An admitted phone cannot be moved to another team this way. With two phones already in team
    // 1, a third is refused and goes on waiting.
    if (found == phones_.end() || found->admitted || (team != 1 && team != 2) ||
        teamPhones(team) >= kMostPerTeam)
        return false;
    found->admitted = true;
    found->team = team;
    return true;
}

void PhoneRoster::remove(const QByteArray& id)
{
    // An unknown id removes nothing.
    phones_.erase(std::remove_if(phones_.begin(), phones_.end(),
                                 [&id](const Phone& phone) { return phone.id == id; }),
                  phones_.end());
}

const Phone* PhoneRoster::find(const QByteArray& id) const
{
    // Ids have a fixed length and sameBytes() compares lengths first, so an empty id, as on a link
    // not yet paired, finds no phone.
    for (const Phone& phone : phones_)
        if (phone_keys::sameBytes(phone.id, id))
            return &phone;
    return nullptr;
}

int PhoneRoster::teamPhones(int team) const
{
    return int(std::count_if(phones_.begin(), phones_.end(), [team](const Phone& phone) {
        // Waiting phones are left out, so they take up no place in a team.
        return phone.admitted && phone.team == team;
    }));
}
