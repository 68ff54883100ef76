#pragma once
// The decimal separator of a locale as the programs use it: ',' or '.', anything else '.'.
// Header-only, with Qt Core alone, so that teplo-run reads the locale as the windows do.

#include <QLocale>
#include <QString>

namespace teplo {

inline char LocaleDecimalSeparator(const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    if (point == QLatin1String(",") || point == QLatin1String("."))
        return point.at(0).toLatin1();
    return '.';
}

}  // namespace teplo
