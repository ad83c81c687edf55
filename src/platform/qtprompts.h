// Message boxes and the input box on Qt Widgets.
#pragma once

#include "platform/prompts.h"

namespace tallowby {

class QtPrompts : public Prompts {
public:
    Answer message(const MessageBoxSpec& spec) override;
    QString input(const InputBoxSpec& spec) override;
    QString chooseFile(const FileChoiceSpec& spec) override;
};

} // namespace tallowby
