// The main window's hidden state controls and figure labels as views of its session context.
#pragma once

#include <QObject>

namespace tallowby {

class SessionContext;
struct WindowFace;

// Writes the controls from the context whenever it changes; nothing reads them back.
class ContextViews : public QObject {
public:
    ContextViews(SessionContext* context, const WindowFace& face, QObject* parent);

    // Every control as the context has it now.
    void showAll();

private:
    void showSession();
    void showSelectedNight();
    void showShownNight();
    void showView();
    void showFigures();
    SessionContext* context_;
    const WindowFace& face_;
};

} // namespace tallowby
