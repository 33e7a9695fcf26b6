#pragma once
// Test helper: a CPrompt that records every question and answers from a script, then
// with a default answer.

#include "core/Prompt.h"

#include <QString>
#include <deque>
#include <vector>

class ScriptedPrompt final : public CPrompt {
public:
    struct Question {
        QString text;
        Buttons buttons;
        Icon icon;
    };

    explicit ScriptedPrompt(std::deque<Answer> answers = {}, Answer fallback = Answer::Ok)
        : m_answers(std::move(answers)), m_fallback(fallback) {}

    Answer Ask(const QString& text, Buttons buttons, Icon icon) override {
        asked.push_back({text, buttons, icon});
        if (m_answers.empty())
            return m_fallback;
        const Answer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    std::vector<Question> asked;

private:
    std::deque<Answer> m_answers;
    Answer m_fallback;
};
