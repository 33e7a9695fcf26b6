#pragma once
// The uninstall question: the user's language, the question's texts in it, and the asking on
// the controlling terminal that stands in for the handheld's message box when the installer
// sets no handler of its own.

// The user's language identifier in the handheld's numbering, from the first of LC_ALL,
// LC_MESSAGES and LANG that is set: 1031 de_DE (and plain "de"), 3079 de_AT, 2055 de_CH;
// 1033 for every other language, which only needs to be told apart from German.
int UserLanguageId();

struct CUninstallQuestion {
    const char* title; // UTF-8
    const char* text;  // UTF-8
};
CUninstallQuestion UninstallQuestionFor(int languageId);

// Asks on /dev/tty and answers a CARROWIND_ANSWER_*; no when there is no terminal, at the end
// of input, on an empty line and after three answers it cannot read.
int AskOnTerminal(const char* title, const char* text);
