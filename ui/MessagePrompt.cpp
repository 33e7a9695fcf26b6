/*
 * Shows a modal message box and translates the button pressed into the model's Answer. Ask()
 * passes its stored parent on to the static Show(), which does all the work and returns once the
 * user has answered.
 */
#include "ui/MessagePrompt.h"

#include "core/StringTable.h"

#include <QMessageBox>

CPrompt::Answer CMessagePrompt::Ask(const QString& text, Buttons buttons, Icon icon) {
    return Show(m_parent, text, buttons, icon);
}

CPrompt::Answer CMessagePrompt::Show(QWidget* parent, const QString& text, Buttons buttons, Icon icon) {
    QMessageBox box(parent);
    // The handheld showed the program's name above every message; keep that as the title.
    box.setWindowTitle(LoadStringRes(Str::ProgramName));
    box.setText(text);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    // Each set names the button for Return and the one for Escape or closing the frame. With Yes,
    // No and Cancel, Escape means Cancel and not No, so backing out is not taken for a decision.
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    // exec() blocks in its own event loop and returns the standard button pressed. Cancel has no
    // case of its own and comes through the default branch.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // A box closed by its window frame counts as the safe answer.
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
}
