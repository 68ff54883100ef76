#pragma once
// The formula pictures of the experiment window, typeset as rich text.

#include <QString>

class QLabel;
class QWidget;

namespace teplo {

// The rich text of the picture control named objectName; empty for an unknown name.
QString FormulaHtml(const QString& objectName);

// A label named objectName showing its formula, in parent.
QLabel* NewFormulaPicture(QWidget* parent, const QString& objectName);

}  // namespace teplo
