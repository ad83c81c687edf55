/*
 * Answers the application's prompts from one queue shared by messages, inputs and file choices.
 * Each call logs its spec, then takes the front answer only if it is of the matching kind.
 * Otherwise it logs the prompt as unexpected, fails the test and returns a default. Answers must
 * be queued in the order the prompts appear.
 */
#include "support/scriptedprompts.h"

#include <QTest>

namespace tallowby::test {

ScriptedPrompts::ScriptedPrompts() {
    setPrompts(this);
}
ScriptedPrompts::~ScriptedPrompts() {
    setPrompts(nullptr);
}

Answer ScriptedPrompts::message(const MessageBoxSpec& spec) {
    messages.append(spec);
    // A mismatched answer stays at the front of the queue, so allAnswered stays false afterwards.
    if (answers_.isEmpty() || !std::holds_alternative<Answer>(answers_.first())) {
        unexpected << spec.text;
        QTest::qFail(qPrintable(QStringLiteral("unexpected message box: ") + spec.text), __FILE__,
                     __LINE__);
        // Falls back to No for Yes/No, to Cancel where the box offers it, and to Ok for the rest.
        return spec.buttons == Buttons::YesNo         ? Answer::No
               : spec.buttons == Buttons::YesNoCancel ? Answer::Cancel
               : spec.buttons == Buttons::OkCancel    ? Answer::Cancel
                                                      : Answer::Ok;
    }
    return std::get<Answer>(answers_.takeFirst());
}

QString ScriptedPrompts::input(const InputBoxSpec& spec) {
    inputs.append(spec);
    if (answers_.isEmpty() || !std::holds_alternative<QString>(answers_.first())) {
        unexpected << spec.prompt;
        QTest::qFail(qPrintable(QStringLiteral("unexpected input box: ") + spec.prompt), __FILE__,
                     __LINE__);
        return {};
    }
    return std::get<QString>(answers_.takeFirst());
}

QString ScriptedPrompts::chooseFile(const FileChoiceSpec& spec) {
    fileChoices.append(spec);
    if (answers_.isEmpty() || !std::holds_alternative<FileAnswer>(answers_.first())) {
        unexpected << spec.title;
        QTest::qFail(qPrintable(QStringLiteral("unexpected file choice: ") + spec.title), __FILE__,
                     __LINE__);
        return {};
    }
    return std::get<FileAnswer>(answers_.takeFirst()).path;
}

} // namespace tallowby::test
