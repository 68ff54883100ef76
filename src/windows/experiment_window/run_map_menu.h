#pragma once
// The map window's context menu, as the chart has its own: the map as a picture (a PNG or SVG
// file, or the clipboard) and the layers the history keeps as a CSV table. What is saved is
// the map as it stands when the file is written: the demonstration may go on meanwhile.

#include "windows/experiment_window/result_files.h"

#include <QObject>
#include <QString>

class QAction;
class QFileDialog;
class QMenu;
class QWidget;

namespace teplo {

class LabaHost;
class RunHistory;

class RunMapMenu final : public QObject {
    Q_OBJECT

public:
    // The menu, its commands and its dialogs belong to `map`, the window that draws the history.
    // `experiment` names the experiment for the file names proposed.
    RunMapMenu(QWidget& map, const RunHistory& history, LabaHost& host, QString experiment);

    void SaveMapPicture();
    void CopyMapPicture();
    void ExportHistory();

private:
    QAction* NewAction(const char* name, const char* text, void (RunMapMenu::*command)());
    DrawPicture MapDrawing() const;

    QWidget& map_;
    const RunHistory& history_;
    ResultFiles files_;
    QString experiment_;
    QMenu* menu_ = nullptr;
    QFileDialog* pictureDialog_ = nullptr;
    QFileDialog* historyDialog_ = nullptr;
};

}  // namespace teplo
