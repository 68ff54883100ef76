#pragma once

#include "windows/help/help_location.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;
class QTextBrowser;
class QUrl;

namespace teplo {

// The help window: the contents list at the left, the page at the right, and
// back and forward buttons that walk the pages seen.
class HelpViewer : public QWidget {
    Q_OBJECT

public:
    // folder: the help folder, as FindHelpFolder gives it.
    explicit HelpViewer(const QString& folder, QWidget* parent = nullptr);

    void ShowTopic(const QString& topic);

private:
    void ContentsListChange(int row);
    void HelpBrowserSourceChanged(const QUrl& source);

    QString folder_;
    QTextBrowser* browser_;
    QListWidget* contents_;
    QPushButton* back_;
    QPushButton* forward_;
};

// Opens the help window of owner's window at a topic, reusing it when it is open
// already, and brings it to the front. When no help folder is found among the
// candidates it tells the user so and returns nullptr.
HelpViewer* ShowHelp(QWidget* owner, const QString& topic, const QStringList& folders = HelpFolderCandidates());

}  // namespace teplo
