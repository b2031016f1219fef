/*
 * Turns the phones' option into a switch and a place to wait at. placeOf judges the text alone;
 * readPhoneOptions records a refusal in the parsed options, so it has to run before runOptions
 * reports them.
 */
#include "app/phone_options.h"

namespace {

constexpr char kPhones[] = "--phones";

// "ADDRESS" or "ADDRESS:PORT", an IPv4 address in dotted digits; nothing else.
std::optional<Phones::Place> placeOf(const QString& text)
{
    Phones::Place place;
    if (text.isEmpty())
        return place;
    const QStringList parts = text.split(QLatin1Char(':'));
    // "::1" splits into three parts and is refused here.
    if (parts.size() > 2 || !place.address.setAddress(parts[0]) ||
        place.address.protocol() != QAbstractSocket::IPv4Protocol)
        return std::nullopt;
    if (parts.size() == 2) {
        bool ok = false;
        const uint port = parts[1].toUInt(&ok);
        // The digit test refuses "+80" and " 80", which toUInt would accept.
        if (!ok || port > 65535 || parts[1].isEmpty() || !parts[1].front().isDigit())
            return std::nullopt;
        place.port = quint16(port);
    }
    return place;
}

} // namespace

PhoneOptions readPhoneOptions(command_line::Parsed& parsed)
{
    PhoneOptions options;
    options.on = parsed.has(kPhones);
    if (!options.on)
        return options;
    const QString value = parsed.value(kPhones);
    // A fault already recorded is kept, so the first one is reported.
    if (const std::optional<Phones::Place> place = placeOf(value))
        options.place = *place;
    else if (parsed.error.isEmpty())
        parsed.error = QStringLiteral("после %1= ожидается адрес ноутбука, например 127.0.0.1 "
                                      "или 192.168.1.5:8765, а стоит «%2»")
                           .arg(QLatin1String(kPhones), value);
    return options;
}
