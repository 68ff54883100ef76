#include "windows/help/help_viewer.h"

#include "windows/help/help_topics.h"
#include "windows/icons.h"
#include "windows/message_box.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace teplo {
namespace {

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Disabled until the browser reports that there is a page to go to.
    button->setEnabled(false);
    return button;
}

}  // namespace

HelpViewer::HelpViewer(const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(folder), browser_(new QTextBrowser), contents_(new QListWidget),
      back_(MakeButton(QStringLiteral("BtnBack"), QStringLiteral("< Назад"), this)),
      forward_(MakeButton(QStringLiteral("BtnForward"), QStringLiteral("Вперёд >"), this))
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Справка"));
    // The pages show the tool bar pictures from the program's resources.
    InitIconResources();
    setWindowIcon(ResourceIcon(QStringLiteral("help")));
    resize(880, 620);

    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenExternalLinks(true);
    contents_->setObjectName(QStringLiteral("ContentsList"));
    for (const HelpTopic& topic : HelpTopics())
        contents_->addItem(topic.title);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch();

    auto* splitter = new QSplitter(this);
    splitter->addWidget(contents_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 620});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpViewer::HelpBrowserSourceChanged);
    connect(contents_, &QListWidget::currentRowChanged, this, &HelpViewer::ContentsListChange);
}

void HelpViewer::ShowTopic(const QString& topic)
{
    browser_->setSource(QUrl::fromLocalFile(QDir(folder_).filePath(HelpTopicPage(topic))));
}

void HelpViewer::ContentsListChange(int row)
{
    // The list reports row -1 when no row is current; the page then stays as it is.
    if (row >= 0 && row < HelpTopics().size())
        ShowTopic(HelpTopics().at(row).title);
}

// Keeps the contents list on the topic of the page shown, however it was reached.
void HelpViewer::HelpBrowserSourceChanged(const QUrl& source)
{
    // Only the file name of the path is compared, so menu.html#part still finds the topic of
    // menu.html.
    const QString title = HelpTopicOfPage(QFileInfo(source.toLocalFile()).fileName());
    const QList<QListWidgetItem*> found = contents_->findItems(title, Qt::MatchExactly);
    // Without the blocker, selecting the row would call ContentsListChange and load the page
    // again, losing the anchor of a link such as menu.html#part.
    const QSignalBlocker blocker(contents_);
    contents_->setCurrentRow(found.isEmpty() ? -1 : contents_->row(found.front()));
}

HelpViewer* ShowHelp(QWidget* owner, const QString& topic, const QStringList& folders)
{
    QWidget* frame = owner ? owner->window() : nullptr;
    // The viewer is a direct child of the owner's top-level window, which is how a later call
    // finds it. Closing it there only hides it, so its folder and page history remain, and the
    // folders argument is not looked at again.
    HelpViewer* viewer = frame ? frame->findChild<HelpViewer*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!viewer) {
        const QString folder = FindHelpFolder(folders);
        if (folder.isEmpty()) {
            ShowMessage(owner, QStringLiteral("Ошибка"),
                        QStringLiteral("Не найден файл справки %1/%2.\nОбратитесь к разработчику.")
                            .arg(QString::fromLatin1(kHelpFolderName), QString::fromLatin1(kHelpIndexPage)),
                        QMessageBox::Critical);
            return nullptr;
        }
        viewer = new HelpViewer(folder, frame);
        // With no parent to delete it, the window deletes itself on closing. Such a window is not
        // found again: each call without an owner opens another.
        if (!frame)
            viewer->setAttribute(Qt::WA_DeleteOnClose);
    }
    viewer->ShowTopic(topic);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

}  // namespace teplo
