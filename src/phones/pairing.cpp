/*
 * Makes, expires and spends the two pairing codes, and limits wrong tries per device. Reading a
 * code and trying a proof both go through fresh(), which first replaces a spent or expired code,
 * so a proof is checked against live codes. Spending and renewing merely empty the text, and the
 * next fresh() fills it. Failures are kept as times per device, and admitsTry() prunes them before
 * it counts.
 */
#include "phones/pairing.h"

#include "phones/phone_keys.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

namespace {

QByteArray digits()
{
    // bounded() gives 0 to 999999, and the padding keeps six digits: 42 becomes 000042.
    quint32 value = QRandomGenerator::system()->bounded(1000000u);
    return QByteArray::number(value).rightJustified(Pairing::kJoinCodeDigits, '0');
}

Pairing::Clock steadyClock()
{
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // Codes made at the start expire from then on, so the clock does not start at 0.
    return [started] { return started->elapsed() + Pairing::kHostCodeMs; };
}

} // namespace

Pairing::Pairing(Clock clock) : clock_(clock ? std::move(clock) : steadyClock()) {}

Pairing::Code& Pairing::fresh(Code& code, bool host)
{
    const qint64 now = clock_();
    if (code.text.isEmpty() || now >= code.expires) {
        code.text = host ? phone_keys::randomBytes(kHostCodeBytes).toHex() : digits();
        code.expires = now + (host ? kHostCodeMs : kJoinCodeMs);
    }
    return code;
}

QByteArray Pairing::hostCode() { return fresh(host_, true).text; }
QByteArray Pairing::joinCode() { return fresh(join_, false).text; }
void Pairing::renewHostCode() { host_.text.clear(); }

void Pairing::forget(const QString& device, qint64 now)
{
    auto found = failures_.find(device);
    if (found == failures_.end())
        return;
    // Times are appended in clock order, so the oldest is in front: a failure at 5000 goes once
    // now reaches 65000.
    while (!found->empty() && found->front() <= now - kTriesWindowMs)
        found->pop_front();
    if (found->empty())
        failures_.erase(found);
}

bool Pairing::admitsTry(const QString& device)
{
    const qint64 now = clock_();
    // A stranger trying from ever new addresses leaves nothing behind that is not recent.
    for (const QString& other : failures_.keys())
        forget(other, now);
    const auto found = failures_.constFind(device);
    return found == failures_.constEnd() || int(found->size()) < kTriesPerMinute;
}

void Pairing::countFailure(const QString& device) { failures_[device].push_back(clock_()); }

Pairing::Outcome Pairing::tryProof(const QString& device, const QByteArray& text,
                                   const QByteArray& proof)
{
    // A try turned away here is not counted itself, so the device may try again once enough of its
    // failures have aged out.
    if (!admitsTry(device))
        return {Verdict::TooMany, Role::Team, {}};
    for (auto [code, role] : {std::pair{&fresh(host_, true), Role::Host},
                              std::pair{&fresh(join_, false), Role::Team}}) {
        if (phone_keys::sameBytes(phone_keys::mac(code->text, text), proof)) {
            // The outcome takes its copy of the code before the text is emptied.
            Outcome outcome{Verdict::Paired, role, code->text};
            code->text.clear();
            return outcome;
        }
    }
    countFailure(device);
    return {Verdict::Wrong, Role::Team, {}};
}
