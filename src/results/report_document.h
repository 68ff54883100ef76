#pragma once
// The content of the lab report as a Qt text document, before it is put on pages.

#include "results/lab_report.h"

#include <QTextFormat>

class QTextDocument;

namespace teplo {

// Blocks with this property set are headings: they go to the next page with what follows them.
inline constexpr int kKeepWithNextProperty = QTextFormat::UserProperty + 1;

void BuildReportDocument(QTextDocument& document, const TExperiment& experiment, const EntryBoxes& boxes,
                         const ParamTable& params, const ReportInput& input);

}  // namespace teplo
