// The program's help: a window over the pages compiled into the program, opened by F1 anywhere.
#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace tallowby {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the help at the page (the contents when none is given), loading the window at the
    // first call; an open help window turns to the page and comes to the front.
    static HelpWindow* showHelp(const QUrl& page = {});
    // The loaded help window, or nullptr.
    static HelpWindow* loaded();

    QTextBrowser* browser() const { return browser_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    HelpWindow();
    QTextBrowser* browser_;
};

// From now on F1 in any window of the program opens the help at that window's page: the
// contents for the main window.
void installHelpKey();

// Sends an F1 key press to the window (its focus widget), as if the user had pressed it there.
void pressHelpKey(QWidget* window);

} // namespace tallowby
