// The program's help: a window over the pages compiled into the program, opened by F1 anywhere.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace tallowby {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the help at its contents page, loading the window at the first call; an open help
    // window comes to the front as it is.
    static HelpWindow* showHelp();
    // The loaded help window, or nullptr.
    static HelpWindow* loaded();

    QTextBrowser* browser() const { return browser_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    HelpWindow();
    QTextBrowser* browser_;
};

// From now on F1 in any window of the program opens the help.
void installHelpKey();

// Sends an F1 key press to the active window, as if the user had pressed it; to fallback when no
// window of the program is active.
void pressHelpKey(QWidget* fallback);

} // namespace tallowby
