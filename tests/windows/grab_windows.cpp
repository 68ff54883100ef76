// Renders the windows offscreen to PNG files, so a person can look at every page:
//   QT_QPA_PLATFORM=offscreen build/tests/windows/teplo-grab OUT_FOLDER
#include "windows/dialogs/about_form.h"
#include "windows/application.h"
#include "windows/experiment_window/form_laba.h"
#include "windows/dialogs/input_exp_form.h"
#include "windows/main_window/main_form.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

namespace {

void Save(QWidget& widget, const QDir& folder, const QString& name)
{
    QCoreApplication::processEvents();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (!widget.grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

}  // namespace

int main(int argc, char** argv)
{
    teplo::Application app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: teplo-grab OUT_FOLDER\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(QStringLiteral("."));

    teplo::TMainForm main;
    main.resize(1100, 700);
    main.show();
    main.SetInputExpForm(new teplo::TInputExpForm(&main));
    main.ItemNewClick();
    teplo::TFormLaba* window = main.ActiveExperiment();
    window->parentWidget()->resize(640, 470);
    main.ItemPostProblemClick();
    Save(main, folder, QStringLiteral("main"));
    for (int page = 0; page < window->PageControl().count(); ++page) {
        window->ShowPage(page);
        Save(*window, folder, QStringLiteral("experiment-page%1").arg(page));
    }
    teplo::TInputExpForm dialog;
    dialog.show();
    Save(dialog, folder, QStringLiteral("expression-dialog"));
    teplo::TFormAbout about;
    about.show();
    Save(about, folder, QStringLiteral("about"));
    return 0;
}
