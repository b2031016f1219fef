#pragma once

#include "names/control_names.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

// Controls' names as texts: what tables of expected controls and widgets' object names hold.
inline QString named(control::Name control) { return QString::fromLatin1(control.spelling()); }
inline QStringList named(std::initializer_list<control::Name> controls)
{
    QStringList names;
    for (control::Name control : controls)
        names << named(control);
    return names;
}
