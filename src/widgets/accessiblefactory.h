// How the program's own widgets read to a screen reader where the toolkit's reading says too
// little.
#pragma once

class QWidget;

namespace tallowby {

// From now on (once per run; later calls do nothing):
// - a plain widget that is a window of its own (the help, the season overview) reads as a
//   window, not as an unnamed part of one; a menu keeps the toolkit's reading, with its items;
// - a label that is the buddy of another label is a figure: it reads with that caption in
//   front ("Percent 27.273"), its caption being the label whose buddy it is;
// - a drop-down list given an accessible name reads by that name, its current text being its
//   value;
// - a chart reads as a chart, with its accessible name and description.
void installAccessibleFactory();

// Forgets the widget's reading, so that the next one is made anew: a reading made while the
// widget was built (a reader asks as soon as a text is set) knows nothing of a caption given
// to it later.
void readAnew(QWidget* widget);

} // namespace tallowby
