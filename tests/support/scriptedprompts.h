// Prompts answered from a queue the test fills; an unexpected prompt fails the test.
#pragma once

#include "platform/prompts.h"

#include <QList>
#include <QString>

#include <variant>

namespace tallowby::test {

class ScriptedPrompts : public Prompts {
public:
    ScriptedPrompts();           // installs itself
    ~ScriptedPrompts() override; // restores the real prompts

    void expectMessage(Answer answer) { answers_.append(answer); }
    void expectInput(const QString& typed) { answers_.append(typed); }
    // The path the user picks in the next folder or file choice (empty: Cancel).
    void expectFileChoice(const QString& path) { answers_.append(FileAnswer{path}); }

    Answer message(const MessageBoxSpec& spec) override;
    QString input(const InputBoxSpec& spec) override;
    QString chooseFile(const FileChoiceSpec& spec) override;

    // Every prompt shown so far, in order.
    QList<MessageBoxSpec> messages;
    QList<InputBoxSpec> inputs;
    QList<FileChoiceSpec> fileChoices;
    // Prompts shown with nothing queued for them (each also fails the running test).
    QStringList unexpected;

    bool allAnswered() const { return answers_.isEmpty(); }

private:
    struct FileAnswer {
        QString path;
    };
    QList<std::variant<Answer, QString, FileAnswer>> answers_;
};

} // namespace tallowby::test
