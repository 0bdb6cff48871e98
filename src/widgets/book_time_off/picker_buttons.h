#pragma once

class QBoxLayout;
class QDialog;

// "Cancel" and "OK" at the right of a picker: reject and accept.
void addPickerButtons(QBoxLayout* layout, QDialog* dialog);
