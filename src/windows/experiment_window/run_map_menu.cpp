/*
 * Fills a widget's context menu with three commands and runs them. A chosen action passes through
 * RunReportingErrors to a member function, which gives ResultFiles the proposed name or the
 * widget's size and pixel ratio, along with a callback that produces the content. The callbacks
 * read the history through a reference, so the history has to outlive this object.
 */
#include "windows/experiment_window/run_map_menu.h"

#include "engine/numbers.h"
#include "results/history_csv.h"
#include "results/run_map.h"
#include "windows/application.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QWidget>

namespace teplo {

RunMapMenu::RunMapMenu(QWidget& map, const RunHistory& history, LabaHost& host, QString experiment)
    : QObject(&map), map_(map), history_(history), files_(map, host), experiment_(std::move(experiment)),
      menu_(new QMenu(&map))
{
    menu_->setObjectName(QStringLiteral("MapMenu"));
    NewAction("ItemSaveMapPicture", "Сохранить изображение…", &RunMapMenu::SaveMapPicture);
    NewAction("ItemCopyMapPicture", "Копировать изображение", &RunMapMenu::CopyMapPicture);
    NewAction("ItemExportHistory", "Экспорт истории в CSV…", &RunMapMenu::ExportHistory);
    map_.setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the point in the map's own coordinates, while exec wants a screen position.
    connect(&map_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->exec(map_.mapToGlobal(at)); });
}

QAction* RunMapMenu::NewAction(const char* name, const char* text, void (RunMapMenu::*command)())
{
    // The map owns the action; adding it to the menu below does not pass ownership on.
    auto* action = new QAction(QString::fromUtf8(text), &map_);
    action->setObjectName(QString::fromLatin1(name));
    // The command is captured by value because the connection outlives this call.
    connect(action, &QAction::triggered, this,
            [this, command] { RunReportingErrors(&map_, [&] { (this->*command)(); }); });
    menu_->addAction(action);
    return action;
}

DrawPicture RunMapMenu::MapDrawing() const
{
    // The history and the decimal separator are read on each drawing, not when the callable is
    // made; it holds this and must not outlive it.
    return [this](QPainter& painter, const QRect& area) { DrawRunMap(painter, area, history_, DecimalSeparator()); };
}

void RunMapMenu::SaveMapPicture()
{
    files_.SavePictureAs(pictureDialog_, PictureDialog("SaveMapPictureDialog", "Сохранение изображения карты"),
                         experiment_ + QStringLiteral(", карта"), map_.size(), map_.devicePixelRatioF(), MapDrawing());
}

void RunMapMenu::CopyMapPicture() { ResultFiles::CopyPicture(map_.size(), map_.devicePixelRatioF(), MapDrawing()); }

void RunMapMenu::ExportHistory()
{
    files_.SaveTextAs(historyDialog_, CsvDialog("ExportHistoryDialog", "Экспорт истории в CSV"),
                      experiment_ + QStringLiteral(", история"),
                      [this] { return HistoryCsv(history_, DecimalSeparator()); });
}

}  // namespace teplo
