// The main window's hidden state controls and figure labels as views of its session context.
#pragma once

#include <QObject>

class QWidget;

namespace tallowby {

class SessionContext;

// Writes the controls from the context whenever it changes; nothing reads them back. The names
// stay those of the design, for the user's screen reader and the tests that look at them.
class ContextViews : public QObject {
public:
    ContextViews(SessionContext* context, QWidget* window);

    // Every control as the context has it now.
    void showAll();

private:
    void showSession();
    void showSelectedNight();
    void showShownNight();
    void showView();
    void showFigures();
    template <typename T = QWidget> T* control(const char* name) const;

    SessionContext* context_;
    QWidget* window_;
};

} // namespace tallowby
