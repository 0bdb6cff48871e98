#pragma once

#include "widgets/common/rounded_dialog.h"

// "Delete Request": accepted by "Delete"; "Cancel" or a tap outside rejects it.
class ConfirmDeleteDialog : public RoundedDialog {
    Q_OBJECT

  public:
    explicit ConfirmDeleteDialog(QWidget* parent = nullptr);
};
