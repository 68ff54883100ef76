// The program: the main window, shown maximised with the splash over it, then the about
// window and the expression dialog, the experiment files named on the command line opened,
// then the message loop until the main window closes.

#include "windows/application.h"
#include "windows/command_line_files.h"
#include "windows/dialogs/about_form.h"
#include "windows/dialogs/input_exp_form.h"
#include "windows/icons.h"
#include "windows/main_window/main_form.h"

int main(int argc, char** argv)
{
    teplo::Application app(argc, argv);
    try {
        app.setWindowIcon(teplo::AppIcon());
        teplo::TMainForm mainForm;
        mainForm.show();
        mainForm.FormShow();
        mainForm.SetAboutForm(new teplo::TFormAbout(&mainForm));
        mainForm.SetInputExpForm(new teplo::TInputExpForm(&mainForm));
        // Qt has taken its own options (-platform, -style…) out of the arguments by now.
        teplo::OpenCommandLineFiles(mainForm, QCoreApplication::arguments().mid(1));
        app.exec();
    } catch (const std::exception& error) {
        teplo::ReportError(error);
    }
    return 0;
}
