// The season overview's charts area, followed by the keyboard's focus.
#pragma once

class QScrollArea;

namespace tallowby {

// A chart reached by Tab comes into view, whole where the area has room for it.
void bringTabbedChartsIntoView(QScrollArea* area);

} // namespace tallowby
