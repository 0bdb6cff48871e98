#pragma once

#include <QCoroTask>
#include <optional>

class QDialog;

// Opens the dialog with open() and waits for its answer: the result code it finished with, or
// nothing when the dialog was destroyed first (its owner went away). The wait resumes from the
// event loop, never inside the dialog's own destruction.
QCoro::Task<std::optional<int>> openDialog(QDialog* dialog);

// Opens the dialog and waits: true when it was accepted. The dialog is deleted later either way,
// so its values are read right after the wait, once the caller knows it is still there itself.
QCoro::Task<bool> openAndAccept(QDialog* dialog);
