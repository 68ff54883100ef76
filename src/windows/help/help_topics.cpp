#include "windows/help/help_topics.h"

#include "windows/help/help_location.h"

namespace teplo {

const QVector<HelpTopic>& HelpTopics()
{
    static const QVector<HelpTopic> topics = {
        {QStringLiteral("Содержание"), QString::fromLatin1(kHelpIndexPage)},
        {QStringLiteral("Постановка задачи"), QStringLiteral("problem.html")},
        {kHelpMenuTopic, QStringLiteral("menu.html")},
        {QStringLiteral("Ввод функций"), QStringLiteral("expressions.html")},
        {QStringLiteral("Свободные параметры"), QStringLiteral("parameters.html")},
        {QStringLiteral("Граничные условия"), QStringLiteral("boundary.html")},
        {QStringLiteral("Параметры расчета и сходимость"), QStringLiteral("convergence.html")},
        {QStringLiteral("Демонстрация"), QStringLiteral("demonstration.html")},
        {QStringLiteral("Проверка решения"), QStringLiteral("analysis.html")},
        {QStringLiteral("Результаты и отчёт"), QStringLiteral("results.html")},
        {QStringLiteral("Файл эксперимента"), QStringLiteral("file.html")},
    };
    return topics;
}

QString HelpTopicPage(const QString& title)
{
    for (const HelpTopic& topic : HelpTopics()) {
        if (topic.title == title)
            return topic.page;
    }
    return HelpTopics().front().page;
}

QString HelpTopicOfPage(const QString& page)
{
    for (const HelpTopic& topic : HelpTopics()) {
        if (topic.page == page)
            return topic.title;
    }
    return QString();
}

}  // namespace teplo
