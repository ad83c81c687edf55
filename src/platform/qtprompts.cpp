/*
 * Shows the Qt dialogs behind the prompts seam, each modal over the active window. message builds
 * a message box from its spec and maps the button clicked back to an Answer; input and chooseFile
 * give an empty text when the user cancels.
 */
#include "platform/qtprompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace tallowby {

Answer QtPrompts::message(const MessageBoxSpec& spec) {
    QMessageBox box(QApplication::activeWindow());
    box.setText(spec.text);
    // An empty title shows the program's name, as message boxes without a title of their own do.
    box.setWindowTitle(spec.title.isEmpty() ? QStringLiteral("Tallowby") : spec.title);
    switch (spec.icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    }
    // The list's order sets the buttons' order and decides the default and Esc buttons below; it
    // also maps the clicked button back to an answer.
    QList<std::pair<QMessageBox::StandardButton, Answer>> buttons;
    switch (spec.buttons) {
    case Buttons::Ok:
        buttons = {{QMessageBox::Ok, Answer::Ok}};
        break;
    case Buttons::OkCancel:
        buttons = {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
        break;
    case Buttons::YesNo:
        buttons = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
        break;
    case Buttons::YesNoCancel:
        buttons = {{QMessageBox::Yes, Answer::Yes},
                   {QMessageBox::No, Answer::No},
                   {QMessageBox::Cancel, Answer::Cancel}};
        break;
    }
    for (const auto& [b, a] : buttons)
        box.addButton(b);
    // A second default applies only where there is a second button: Ok alone keeps Ok as the
    // default.
    const int def = spec.defaultButton == DefaultButton::Second && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(buttons[def].first);
    // Esc is the last button: Cancel, or No where there is no Cancel.
    box.setEscapeButton(buttons.back().first);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& [b, a] : buttons) {
        if (b == clicked)
            return a;
    }
    // A close that clicked none of the listed buttons answers as the last one, as Esc does.
    return buttons.back().second;
}

QString QtPrompts::input(const InputBoxSpec& spec) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), spec.title, spec.prompt,
                              QLineEdit::Normal, spec.defaultText, &ok);
    // ok is false when the dialog is cancelled, so whatever was typed is dropped then.
    return ok ? text : QString();
}

QString QtPrompts::chooseFile(const FileChoiceSpec& spec) {
    QWidget* parent = QApplication::activeWindow();
    // A folder choice ignores the filter; a save choice offers spec.start as the file first.
    if (spec.kind == FileChoiceSpec::Kind::Folder)
        return QFileDialog::getExistingDirectory(parent, spec.title, spec.start);
    return QFileDialog::getSaveFileName(parent, spec.title, spec.start, spec.filter);
}

} // namespace tallowby
