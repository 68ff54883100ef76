#pragma once
// The experiment files named on the program's command line, as the desktop hands over a .etp
// file it opens with the program (its desktop entry's %F).

#include <QStringList>

namespace teplo {

class TMainForm;

// Opens each file in order as the command Open does, each in a window of its own. A name that
// is no file is told in a message box; a file that cannot be read, by the general error report.
void OpenCommandLineFiles(TMainForm& form, const QStringList& files);

}  // namespace teplo
