// The built-in help names what the program has: every command of the main window's menus and
// tool bar, of the chart's and the map's menus and of the window «Анализ решения», every key of
// the program's commands, and every section the experiment file is written with. The names are
// walked from the real windows and the file writer's own tables, so a command, key or section
// added later must be named in the help too.

#include "main_form_fixture.h"

#include "experiment/experiment.h"
#include "form/experiment_file.h"
#include "form/experiment_session.h"
#include "form/scheme_sections.h"
#include "windows/experiment_window/analysis_window.h"
#include "windows/experiment_window/demo_results.h"
#include "windows/experiment_window/run_map_window.h"
#include "windows/help/help_location.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QTextDocument>
#include <QToolBar>

#include <set>
#include <vector>

using teplo::TFormLaba;

namespace {

// The text of every page of the help, as the viewer shows it, blanks squeezed.
QString HelpText()
{
    const QDir folder(teplo::FindHelpFolder());
    QString text;
    for (const QString& page : folder.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile file(folder.filePath(page));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("help page %s unreadable", qPrintable(page));
        QTextDocument document;
        document.setHtml(QString::fromUtf8(file.readAll()));
        text += document.toPlainText() + QLatin1Char('\n');
    }
    return text.simplified();
}

// A command as its menu shows it, without the access letter's mark.
QString Shown(const QString& text) { return QString(text).remove(QLatin1Char('&')).simplified(); }

// The texts of a menu's commands and submenus, and theirs in turn.
void AddMenu(const QList<QAction*>& actions, QStringList& names)
{
    for (const QAction* action : actions) {
        if (action->isSeparator())
            continue;
        names << Shown(action->text());
        if (action->menu())
            AddMenu(action->menu()->actions(), names);
    }
}

bool WithinFileDialog(const QObject& object)
{
    for (const QObject* up = object.parent(); up; up = up->parent())
        if (qobject_cast<const QFileDialog*>(up))
            return true;
    return false;
}

// Every name and key the program's windows show, each once, with where it was found.
class ProgramNames {
public:
    void Add(const QString& name, const QString& where)
    {
        if (!name.isEmpty())
            found_.insert({name, where});
    }
    void AddAll(const QStringList& names, const QString& where)
    {
        for (const QString& name : names)
            Add(name, where);
    }
    // The keys of all actions under an object, but those of the toolkit's file dialogs.
    void AddKeys(const QObject& owner, const QString& where)
    {
        for (const QAction* action : owner.findChildren<QAction*>()) {
            if (WithinFileDialog(*action))
                continue;
            for (const QKeySequence& key : action->shortcuts())
                Add(key.toString(QKeySequence::PortableText),
                    where + QStringLiteral(", the key of «") + Shown(action->text()) + QStringLiteral("»"));
        }
    }

    QStringList MissingFrom(const QString& text) const
    {
        QStringList missing;
        for (const auto& [name, where] : found_)
            if (!text.contains(name))
                missing << where + QStringLiteral(": ") + name;
        return missing;
    }
    std::size_t Count() const { return found_.size(); }

private:
    std::set<std::pair<QString, QString>> found_;
};

}  // namespace

class HelpNamesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { teplo::SetDecimalSeparator(','); }

    void theHelpNamesEveryCommandKeyAndFileSection()
    {
        MainFormSession s;
        TFormLaba* window = s.New();
        window->Results().ShowMap();
        window->Results().ShowAnalysis();
        ProgramNames names;

        QStringList menu;
        AddMenu(s.form.menuBar()->actions(), menu);
        names.AddAll(menu, QStringLiteral("main menu"));
        // A tool button's hint, without the key it names.
        for (const QAction* action : s.form.findChild<QToolBar*>(QStringLiteral("ToolBar"))->actions())
            if (!action->isSeparator())
                names.Add(action->toolTip().section(QStringLiteral(" ("), 0, 0), QStringLiteral("tool bar"));
        for (const QAction* action : s.form.actions())
            names.Add(Shown(action->text()), QStringLiteral("main window's command"));
        names.AddKeys(s.form, QStringLiteral("main window"));

        QStringList chart;
        AddMenu(window->Results().Menu().actions(), chart);
        names.AddAll(chart, QStringLiteral("chart's menu"));
        QStringList map;
        AddMenu(window->Results().MapWindow()->findChild<QMenu*>(QStringLiteral("MapMenu"))->actions(), map);
        names.AddAll(map, QStringLiteral("map's menu"));
        for (const QPushButton* button : window->Results().Analysis().Window()->findChildren<QPushButton*>())
            names.Add(Shown(button->text()), QStringLiteral("«Анализ решения»"));

        // The sections Save writes, and the keys of those added to the first seven.
        const auto text = [](std::string_view utf8) {
            return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        };
        std::vector<std::string_view> sections(teplo::ExperimentSections().begin(), teplo::ExperimentSections().end());
        sections.insert(sections.end(), teplo::SchemeSections().begin(), teplo::SchemeSections().end());
        sections.push_back(teplo::kExactSection);
        for (std::string_view section : sections)
            names.Add(QLatin1Char('[') + text(section) + QLatin1Char(']'), QStringLiteral("file"));
        window->Entries().SetText(teplo::Box::cmbU, "x*t");
        window->Entries().SetText(teplo::Box::Editsigma, "0,5");
        for (const teplo::Check check : {teplo::Check::Unstable, teplo::Check::StopAtT})
            window->Entries().SetChecked(check, true);
        window->EditaaKeyPress(teplo::Sender::None());
        const teplo::SavedModel model = teplo::ModelToSave(window->Experiment());
        for (const teplo::SectionLine& line : teplo::SchemeLines(model, window->Entries()))
            names.Add(QString::fromStdString(line.key),
                      QStringLiteral("file, [") + text(line.section) + QLatin1Char(']'));
        const teplo::IniDocument written =
            teplo::IniDocument::Parse(teplo::ExperimentText(model, window->Entries(), window->Params()));
        for (const teplo::IniEntry& entry : written.Entries(teplo::kExactSection))
            names.Add(QString::fromStdString(entry.name), QStringLiteral("file, [Exact]"));

        QVERIFY(names.Count() > 60);  // the walk found the program's names
        const QStringList missing = names.MissingFrom(HelpText());
        for (const QString& name : missing)  // the whole list: a failure's own text is cut short
            qWarning("not named in the help: %s", qPrintable(name));
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 names not in the help").arg(missing.size())));
    }
};

QTEST_MAIN(HelpNamesTest)
#include "help_names_test.moc"
