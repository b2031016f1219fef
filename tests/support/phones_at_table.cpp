#include "phones_at_table.h"

PhonesAtTable::PhonesAtTable(int questions)
    : game(questions, journals.path()),
      phones(game.form(), game.session(), {QHostAddress(QHostAddress::LocalHost), 0})
{
    fault = phones.start();
}

QString PhonesAtTable::origin() const { return phones.server().pageAddress().chopped(1); }

QString PhonesAtTable::socketAddress() const
{
    return QStringLiteral("ws") + origin().mid(4) + QStringLiteral("/socket");
}
