#pragma once
// CMessagePrompt: the program's message boxes. Implements the model's CPrompt with a
// QMessageBox over a parent window, so the store and the importers can ask the user
// without knowing about windows. Owned by whoever passes it to the model, usually a dialog.

#include "core/Prompt.h"

class QWidget;

class CMessagePrompt final : public CPrompt {
public:
    explicit CMessagePrompt(QWidget* parent = nullptr) : m_parent(parent) {}

    Answer Ask(const QString& text, Buttons buttons, Icon icon) override;

    // The same, without an object: the box is modal to parent (none: application modal).
    static Answer Show(QWidget* parent, const QString& text, Buttons buttons, Icon icon);

private:
    QWidget* m_parent;
};
