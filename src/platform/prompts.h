// The seam for everything that waits for the user's answer: message boxes and the input box.
#pragma once

#include <QString>

namespace tallowby {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Critical, Question, Exclamation };
enum class DefaultButton { First, Second };
enum class Answer { Ok, Cancel, Yes, No };

struct MessageBoxSpec {
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    DefaultButton defaultButton = DefaultButton::First;

    bool operator==(const MessageBoxSpec&) const = default;
};

// The platform's single number for a button set, icon and default button (OK/Cancel with the
// critical icon and Cancel as default is 273).
int platformStyle(const MessageBoxSpec& spec);

struct InputBoxSpec {
    QString prompt;
    QString title;
    QString defaultText;
};

// A choice of a folder to write into, or of a file to save as.
struct FileChoiceSpec {
    enum class Kind { Folder, SaveFile };
    Kind kind = Kind::Folder;
    QString title;
    QString start;  // the folder (or file) offered first
    QString filter; // for a file: the types offered, as "PDF files (*.pdf)"
};

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual Answer message(const MessageBoxSpec& spec) = 0;
    // The text the user typed; Cancel gives an empty text.
    virtual QString input(const InputBoxSpec& spec) = 0;
    // The chosen path; Cancel gives an empty text. Without a way to ask, nothing is chosen.
    virtual QString chooseFile(const FileChoiceSpec& spec);
};

// The prompts every window uses; tests put a scripted one in place.
Prompts& prompts();
void setPrompts(Prompts* p);     // nullptr restores the real one
void setRealPrompts(Prompts* p); // installed once by the windowed program

} // namespace tallowby
