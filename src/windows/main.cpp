#include "engine/numbers.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    teplo::SetDecimalSeparator(QLocale::system().decimalPoint().at(0).toLatin1());
    QLabel label(QStringLiteral("Численное решение уравнения теплопроводности"));
    label.show();
    return app.exec();
}
