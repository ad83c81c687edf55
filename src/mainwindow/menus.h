// The menu bar and the main toolbar: which command each item runs, and the toolbar's dispatch.
#pragma once

#include "mainwindow/frmquillmoor.h"

#include <QString>

#include <functional>

namespace tallowby {

// Toolbar1's ButtonClick: runs the command of the first key in dispatch order that equals the
// clicked button's key, and swallows whatever fails below it. Other keys do nothing.
void toolbar1ButtonClick(frmQuillmoor& window, const QString& key);

// With a recorder in place, a menu item's Click or a toolbar button hands the recorder the menu
// item whose command it would run, and how it was reached, instead of running the command. An
// empty recorder restores the commands.
using CommandRecorder = std::function<void(const QString& menuItem, Caller caller)>;
void setCommandRecorder(CommandRecorder recorder);

} // namespace tallowby
