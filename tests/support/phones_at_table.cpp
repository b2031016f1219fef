#include "phones_at_table.h"

PhonesAtTable::PhonesAtTable(int questions)
    : game(questions, journals.path()),
      phones(game.form(), game.session(), {QHostAddress(QHostAddress::LocalHost), 0})
{
    fault = phones.start();
    // As the program has it: what the session changes, a team named on the console among
    // it, is told to the phones.
    game.session().onChanged([this] { phones.refresh(); });
}

QString PhonesAtTable::origin() const { return phones.server().pageAddress().chopped(1); }

QString PhonesAtTable::socketAddress() const
{
    return QStringLiteral("ws") + origin().mid(4) + QStringLiteral("/socket");
}
