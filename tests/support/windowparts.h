// The main window's parts as a person finds them: by the object names they are shown under.
#pragma once

#include "data/boundsource.h"
#include "mainwindow/datagrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace tallowby::test {

template <typename T = QWidget> T* control(const QObject* window, const char* name) {
    return window->findChild<T*>(QLatin1String(name));
}
template <typename T = QWidget> T* control(const QObject& window, const char* name) {
    return control<T>(&window, name);
}
inline QLabel* label(const QObject* window, const char* name) {
    return control<QLabel>(window, name);
}
inline QLineEdit* lineEdit(const QObject* window, const char* name) {
    return control<QLineEdit>(window, name);
}
inline DataGrid* gridOf(const QObject* window) {
    return control<DataGrid>(window, "MSFlexGrid1");
}
// Data1, Data2 or Data3: the records the window's grid and panels are bound to.
inline BoundSource* boundSource(const QObject* window, const char* name) {
    return control<BoundSource>(window, name);
}

} // namespace tallowby::test
