#pragma once
// CPrompt: how the model asks the user something without opening a window itself. The
// program passes a message-box implementation; tests and the command line pass scripted
// answers. Owned by the caller; the model only borrows it for one operation.

#include <QString>

class CPrompt {
public:
    enum class Buttons { Ok, OkCancel, YesNoCancel };
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~CPrompt() = default;
    // Shows the text with the given buttons and answers the button chosen.
    virtual Answer Ask(const QString& text, Buttons buttons, Icon icon) = 0;
};
