#pragma once
// Where what a window keeps goes: files named in save dialogs of its own, each made at its first
// use, and the clipboard. The chart and the map window keep their pictures and tables alike.

#include "results/picture_file.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QFileDialog;
class QWidget;

namespace teplo {

class LabaHost;

// A saved picture has at least twice the pixels of the one shown, so that it stays sharp in a
// report or on a slide.
inline constexpr double kLeastPictureRatio = 2;

// One save dialog: its objectName, title and file types ("Рисунок PNG (*.png)", …).
struct ResultDialog {
    const char* name;
    const char* title;
    QStringList filters;
};

ResultDialog PictureDialog(const char* name, const char* title);  // PNG or SVG
ResultDialog CsvDialog(const char* name, const char* title);

class ResultFiles {
public:
    // The dialogs and the message boxes are the owner's.
    ResultFiles(QWidget& owner, LabaHost& host) : owner_(owner), host_(host) {}

    // The name chosen in the dialog, with the suffix of its file type when it has none; empty
    // when cancelled.
    QString AskFileName(QFileDialog*& dialog, const ResultDialog& kind, const QString& proposal);

    // A picture of `size` as shown at `shownRatio`, to a PNG or SVG named in the dialog; drawn
    // once the name is chosen.
    void SavePictureAs(QFileDialog*& dialog, const ResultDialog& kind, const QString& proposal, QSize size,
                       double shownRatio, const DrawPicture& draw);
    // A text (UTF-8) to the file named in the dialog; made once the name is chosen.
    void SaveTextAs(QFileDialog*& dialog, const ResultDialog& kind, const QString& proposal,
                    const std::function<std::string()>& text);
    // The picture on the clipboard, as sharp as shown.
    static void CopyPicture(QSize size, double shownRatio, const DrawPicture& draw);

    // Runs what writes a file, showing the reason in a box of the owner when it could not.
    void Writing(const std::function<void()>& write) const;

private:
    QWidget& owner_;
    LabaHost& host_;
};

}  // namespace teplo
