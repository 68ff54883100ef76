#pragma once

#include <QString>
#include <QVector>

namespace teplo {

// A topic of the help: its title, as the contents list shows it and callers ask
// for it, and its page within the help folder.
struct HelpTopic {
    QString title;
    QString page;
};

// The topic that help on the problem opens.
inline const QString kHelpMenuTopic = QStringLiteral("Меню");

// All topics in contents order; the first one is the entry page.
const QVector<HelpTopic>& HelpTopics();

// The page of a topic; the entry page for an unknown title.
QString HelpTopicPage(const QString& title);

// The title of the topic shown on a page (the file name within the help folder); empty if none.
QString HelpTopicOfPage(const QString& page);

}  // namespace teplo
