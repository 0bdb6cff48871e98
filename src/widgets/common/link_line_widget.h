#pragma once

#include "widgets/common/tap_widget.h"

class QLabel;

// One tappable sentence: a plain question followed by an underlined bold link text. A tap
// anywhere on the line counts. The style sheet colours the link by the look.
class LinkLineWidget : public TapWidget {
    Q_OBJECT

  public:
    enum class Look { blue, red };

    LinkLineWidget(Look look, const QString& question, const QString& link,
                   QWidget* parent = nullptr);

    void setTexts(const QString& question, const QString& link);
    QString text() const;

  private:
    QLabel* question_;
    QLabel* link_;
};
