#pragma once
// The expression input dialog: a function list, four operation signs and a list of the
// offered names insert their text at the caret of the edit box. It checks nothing; the
// caller compiles the text it returns.

#include "engine/param_table.h"

#include <QDialog>

#include <array>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace teplo {

class TInputExpForm : public QDialog {
    Q_OBJECT

public:
    explicit TInputExpForm(QWidget* parent = nullptr);

    // Shows the dialog modally and returns Tag.
    int ShowModal();
    // 1 when the last closing accepted the text, 0 otherwise (0 before the first).
    int Tag() const { return tag_; }

    QLineEdit* ExpEdit() const { return expEdit_; }
    QComboBox* cmbParams() const { return cmbParams_; }

    // The table whose parameter names the dialog offers when it is shown; set by the caller
    // before every call, never owned.
    const ParamTable* ParamGrid = nullptr;

    // Appends to the items of strings every parameter name of grid they do not hold yet,
    // letter case ignored.
    void SetListParams(const ParamTable* grid, QComboBox* strings);
    // With all, shows the four plain sign images; otherwise highlights sign alone.
    void ActiveSignImage(QLabel* sign, bool all);

    // The title-bar close box cancels like "Отмена".
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SignImages {
        QLabel* plain;
        QLabel* active;
        QString sign;
    };

    void FormShow();
    void FormKeyPress(QKeyEvent* event);
    void OkBtnClick();
    void CancelBtnClick();
    void ExpEditChange();
    void ComboBoxFuncsClick(int index);
    void cmbParamsChange(int index);
    void PlusImageMouseMove(QLabel* image);
    void SignsBoxMouseMove();
    void PlusActImageClick(QLabel* image);

    void CreateControls();
    void CreateSignImages();
    void InsertText(const QString& inserted, bool functionCall);
    const SignImages* SignOf(const QObject* image) const;

    QLineEdit* expEdit_ = nullptr;
    QComboBox* comboBoxFuncs_ = nullptr;
    QGroupBox* signsBox_ = nullptr;
    QComboBox* cmbParams_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    std::array<SignImages, 4> signs_{};
    int tag_ = 0;
};

}  // namespace teplo
