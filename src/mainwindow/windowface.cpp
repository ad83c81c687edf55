/*
 * Maps a night or session id to its radio button in the face by indexing a table of member
 * pointers with the id's numeric value, so the id must lie below the table's length. Each
 * static_assert ties a table's length to the catalogue list it mirrors.
 */
#include "mainwindow/windowface.h"

#include <QRadioButton>

namespace tallowby {

QRadioButton* nightOption(const WindowFace& face, NightId night) {
    QRadioButton* WindowFace::*const options[] = {&WindowFace::Option1, &WindowFace::Option2,
                                                  &WindowFace::Option3, &WindowFace::Option4,
                                                  &WindowFace::Option5};
    static_assert(std::size(options) == std::size(kNights));
    return face.*options[static_cast<size_t>(night)];
}

QRadioButton* sessionOption(const WindowFace& face, SessionId session) {
    QRadioButton* WindowFace::*const options[] = {&WindowFace::Option6, &WindowFace::Option7,
                                                  &WindowFace::Option8};
    static_assert(std::size(options) == std::size(kSessions));
    return face.*options[static_cast<size_t>(session)];
}

} // namespace tallowby
