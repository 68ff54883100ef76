#include "windows/dialogs/formula_pictures.h"

#include "experiment/boundary_kinds.h"

#include <QHash>
#include <QLabel>

namespace teplo {
namespace {

const QHash<QString, QString>& Formulas()
{
    static const QHash<QString, QString> formulas{
        // The equation of the problem, above the entries of its coefficients.
        {"ImageEquation", "&part;<i>u</i>/&part;<i>t</i> = <i>a</i><sup>2</sup>&middot;&part;<sup>2</sup><i>u</i>/"
                          "&part;<i>x</i><sup>2</sup> &minus; <i>b</i>&middot;<i>u</i> + <i>f</i>(<i>x</i>,<i>t</i>),"
                          "&nbsp;&nbsp; 0 &lt; <i>x</i> &lt; <i>L</i>, &nbsp;<i>t</i> &gt; 0"},
        // The rows of the function and coefficient boxes.
        {"Image13", "<i>&mu;</i>(<i>t</i>) ="},
        {"Image36", "<i>Q</i><sub>0</sub>(<i>t</i>) ="},
        {"Image38", "<i>k</i><sub>0</sub> ="},
        {"Image40", "<i>h</i><sub>0</sub> ="},
        {"Image14", "<i>&nu;</i>(<i>t</i>) ="},
        {"Image37", "<i>Q<sub>L</sub></i>(<i>t</i>) ="},
        {"Image39", "<i>k<sub>L</sub></i> ="},
        {"Image41", "<i>h<sub>L</sub></i> ="},
        {"Image3", "<i>L</i> ="},
        {"Image1", "<i>a</i><sup>2</sup> ="},
        {"Image2", "<i>b</i> ="},
        {"Image11", "<i>f</i>(<i>x</i>,<i>t</i>) ="},
        {"Image12", "<i>U</i>(<i>x</i>,0) = <i>&phi;</i>(<i>x</i>) ="},
        // The exact solution to check the computed one against.
        {"ImageU", "Точное решение <i>U</i>(<i>x</i>,<i>t</i>) ="},
        // The calculation parameters.
        {"Image4", "<i>n</i> ="},
        {"Image26", "&Delta;<i>t</i> ="},
        {"Image5", "<i>T</i> ="},
        {"Image6", "<i>m</i> ="},
        {"Image27", "<i>r</i> = <i>a</i><sup>2</sup>&middot;&Delta;<i>t</i>/&Delta;<i>x</i><sup>2</sup> ="},
        // The weight of the difference scheme.
        {"ImageSigma", "<i>&sigma;</i> ="},
    };
    // The boundary conditions, one per kind and end.
    static const QHash<QString, QString> withKinds = [] {
        QHash<QString, QString> all = formulas;
        for (const BoundaryKindTraits& kind : BoundaryKinds())
            for (const FormulaPicture& picture : kind.pictures)
                all.insert(QString::fromLatin1(picture.objectName), QString::fromUtf8(picture.html));
        return all;
    }();
    return withKinds;
}

}  // namespace

QString FormulaHtml(const QString& objectName) { return Formulas().value(objectName); }

QLabel* NewFormulaPicture(QWidget* parent, const QString& objectName)
{
    // The parent owns the label; its place and size are left to the caller.
    auto* picture = new QLabel(parent);
    picture->setObjectName(objectName);
    // Set explicitly so that the text is parsed as HTML without Qt having to guess the format.
    picture->setTextFormat(Qt::RichText);
    picture->setText(FormulaHtml(objectName));
    return picture;
}

}  // namespace teplo
