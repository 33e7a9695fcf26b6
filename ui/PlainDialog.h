#pragma once
// CPlainDialog: the modal dialog base. Built with the number of the dialog's template and
// its parent; ends with 1 for OK and 2 for Cancel (Escape and the window's close button
// give 2 unless SetCloseCode says otherwise). It keeps its own size when the on-screen
// keyboard comes and goes, which on the desktop is the toolkit's plain behaviour anyway.
// Dialogs own their controls; controls carry their numbers as object names.

#include <QDialog>

class QDialogButtonBox;

class CPlainDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    CPlainDialog(int templateId, QWidget* parent);

    int TemplateId() const { return m_templateId; }
    // The end code of the window's close button and of Escape (default 2).
    void SetCloseCode(int code) { m_closeCode = code; }

    // The child control with that number; null when there is none.
    QWidget* Control(int number) const;
    // Gives the widget its control number.
    static void SetControlNumber(QWidget* control, int number);

protected:
    // "OK" (the default button) and "Cancel" with their control numbers, ending the dialog
    // through accept and reject; the caller places the box.
    QDialogButtonBox* AddOkCancel();

public slots:
    void accept() override { done(kOk); }
    void reject() override { done(m_closeCode); }

private:
    int m_templateId;
    int m_closeCode = kCancel;
};
