// Not a test of its own: the install test puts it beside the installed teplo and runs it there,
// and it prints, one a line, the help folder and the statement file that teplo would find from
// that folder (none: an empty line).

#include "windows/help/help_location.h"
#include "windows/help/statement_panel.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("%s\n%s\n", qPrintable(teplo::FindHelpFolder()),
                qPrintable(teplo::FindStatementFile(teplo::StatementFileCandidates())));
    return 0;
}
