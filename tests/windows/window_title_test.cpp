// Which file an experiment window holds: its title names the file Save or Open gave it beside
// its number, marked while Save would write other than it wrote last; the question on closing
// names it too, and «Да» saves into it at once; «Сохранить как...» asks for a new name.

#include "main_form_fixture.h"

#include "experiment/experiment.h"
#include "form/ini_document.h"
#include "windows/experiment_window/analysis_window.h"
#include "windows/experiment_window/demo_results.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

using teplo::TFormLaba;

namespace {

std::optional<std::string> SavedLength(const QString& file)
{
    return teplo::IniDocument::Load(file.toStdString()).Value("Common", "L");
}

}  // namespace

class WindowTitleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { teplo::SetDecimalSeparator(','); }

    // Marked while changed since the last save, whatever changed: a confirmed entry, a tick, a
    // box the file takes as typed; an edit taken back is no change.
    void theTitleNamesTheFileAndMarksItsChanges()
    {
        QTemporaryDir folder;
        MainFormSession s;
        TFormLaba* window = s.New();
        QCOMPARE(window->windowTitle(), QStringLiteral("Эксперимент №1"));
        window->Results().ShowAnalysis();
        s.chosen = folder.filePath(QStringLiteral("sinus.etp"));
        s.form.ItemSaveExperClick();
        QCOMPARE(window->windowTitle(), QStringLiteral("Эксперимент №1 — sinus.etp[*]"));
        // The windows of the experiment follow it.
        QCOMPARE(window->Results().Analysis().Window()->windowTitle(),
                 QStringLiteral("Анализ решения — Эксперимент №1 — sinus.etp"));
        QCOMPARE(window->Caption(), QStringLiteral("Эксперимент №1 — sinus.etp"));
        QCOMPARE(window->File(), s.chosen);
        QCOMPARE(s.FrameOf(window)->windowTitle(), window->windowTitle());

        const std::pair<const char*, std::function<void()>> changes[] = {
            {"a confirmed length", [&] { TypeLength(window, QStringLiteral("7")); }},
            {"a tick", [&] { window->findChild<QCheckBox*>(QStringLiteral("CheckUnstable"))->setChecked(true); }},
            {"a kind",
             [&] {
                 window->Entries().SetKind(teplo::End::Left, 2);
                 window->ComboBoxLeftChange();
             }},
            {"a coefficient as typed", [&] { window->Entries().SetText(teplo::Box::Edith0, "2"); }},
        };
        for (const auto& [what, change] : changes) {
            QVERIFY2(!window->isWindowModified(), what);
            change();
            QVERIFY2(window->isWindowModified(), what);
            QVERIFY2(s.FrameOf(window)->isWindowModified(), what);
            s.form.ItemSaveExperClick();
        }
        TypeLength(window, QStringLiteral("3"));
        TypeLength(window, QStringLiteral("7"));
        QVERIFY(!window->isWindowModified());

        // Maximised, it lends the main window its title, file and mark.
        s.FrameOf(window)->showMaximized();
        TypeLength(window, QStringLiteral("3"));
        QVERIFY2(s.form.windowTitle().contains(QStringLiteral("Эксперимент №1 — sinus.etp[*]")),
                 qPrintable(s.form.windowTitle()));
        QVERIFY(s.form.isWindowModified());
        s.form.ItemSaveExperClick();
        QVERIFY(!s.form.isWindowModified());

        // Open names its file too, and the number goes on.
        s.form.ItemLoadExperClick();
        TFormLaba* opened = s.form.ActiveExperiment();
        QCOMPARE(opened->windowTitle(), QStringLiteral("Эксперимент №2 — sinus.etp[*]"));
        QVERIFY(!opened->isWindowModified());
        QVERIFY(s.messages.messages.isEmpty());
    }

    // «Да» puts an experiment with a file into that file, without the dialog; one without a file
    // still asks for a name (the closing tests).
    void yesSavesIntoItsOwnFile_data()
    {
        QTest::addColumn<QString>("file");  // the experiment's own, as Save gave it
        QTest::addColumn<bool>("closes");
        QTest::newRow("written") << "sinus.etp" << true;
        QTest::newRow("its folder gone") << "gone/sinus.etp" << false;
    }

    void yesSavesIntoItsOwnFile()
    {
        QFETCH(QString, file);
        QFETCH(bool, closes);
        QTemporaryDir folder;
        MainFormSession s;
        TFormLaba* window = s.New();
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("gone")));
        s.chosen = folder.filePath(file);
        s.form.ItemSaveExperClick();
        QVERIFY(QDir(folder.filePath(QStringLiteral("gone"))).removeRecursively());
        TypeLength(window, QStringLiteral("7"));
        s.chosen.clear();  // a dialog now would cancel
        s.dialogsAsked.clear();
        s.messages.answer = QMessageBox::Yes;

        s.Item("ItemCloseExper")->trigger();

        QCOMPARE(s.messages.messages.front().text,
                 QStringLiteral("Сохранить изменения в эксперименте «Эксперимент №1 — sinus.etp»?"));
        QVERIFY(s.dialogsAsked.isEmpty());
        QCOMPARE(s.form.ExperimentWindowCount(), closes ? 0 : 1);
        if (closes) {
            QCOMPARE(s.messages.messages.size(), 1);
            QCOMPARE(SavedLength(folder.filePath(file)), std::optional<std::string>("7"));
        } else {
            QCOMPARE(s.messages.Texts().mid(1), QStringList{"Unable to write to " + folder.filePath(file)});
            QVERIFY(window->isWindowModified());
        }
    }

    // Save proposes the window's own file, «Сохранить как...» the experiment's number in its
    // folder; either way the window takes the name chosen. A cancelled dialog changes nothing.
    void saveAsTakesANewName()
    {
        QTemporaryDir folder;
        MainFormSession s;
        TFormLaba* window = s.New();
        QVERIFY(s.Item("N2")->isEnabled());
        s.chosen = folder.filePath(QStringLiteral("first.etp"));
        s.Item("ItemSaveExper")->trigger();
        TypeLength(window, QStringLiteral("7"));

        s.Item("ItemSaveExper")->trigger();  // the dialog answers the name it was given
        QCOMPARE(s.form.SaveDialog().selectedFiles().value(0), s.chosen);
        s.chosen.clear();
        s.Item("N2")->trigger();
        QCOMPARE(s.dialogsAsked.size(), 3);
        QCOMPARE(s.dialogsAsked.last(), QStringLiteral("Сохранение параметров эксперимента"));
        QCOMPARE(QFileInfo(s.form.SaveDialog().directory().path()), QFileInfo(folder.path()));
        QCOMPARE(QFileInfo(s.form.SaveDialog().selectedFiles().value(0)).fileName(),
                 QStringLiteral("Эксперимент №1.etp"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Эксперимент №1 — first.etp[*]"));

        TypeLength(window, QStringLiteral("3"));
        s.chosen = folder.filePath(QStringLiteral("second.etp"));
        s.Item("N2")->trigger();
        QCOMPARE(window->windowTitle(), QStringLiteral("Эксперимент №1 — second.etp[*]"));
        QVERIFY(!window->isWindowModified());
        QCOMPARE(SavedLength(folder.filePath(QStringLiteral("first.etp"))), std::optional<std::string>("7"));
        QCOMPARE(SavedLength(s.chosen), std::optional<std::string>("3"));

        // Another experiment is not offered the file the last one went to.
        TFormLaba* second = s.New();
        s.chosen.clear();
        s.Item("ItemSaveExper")->trigger();
        QCOMPARE(QFileInfo(s.form.SaveDialog().selectedFiles().value(0)).fileName(),
                 QStringLiteral("Эксперимент №2.etp"));
        QCOMPARE(second->windowTitle(), QStringLiteral("Эксперимент №2"));
        QVERIFY(s.messages.messages.isEmpty());
    }
};

QTEST_MAIN(WindowTitleTest)
#include "window_title_test.moc"
