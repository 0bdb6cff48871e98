/*
 * Builds one centred line from two labels set edge to edge and lets the line as a whole take the
 * tap.
 */
#include "widgets/common/link_line_widget.h"

#include <QHBoxLayout>
#include <QLabel>

#include "widgets/common/theme.h"

LinkLineWidget::LinkLineWidget(Look look, const QString& question, const QString& link,
                               QWidget* parent)
    : TapWidget(parent), question_(new QLabel(question)), link_(new QLabel(link)) {
    setProperty("look", look == Look::blue ? QStringLiteral("blue") : QStringLiteral("red"));
    setCursor(Qt::PointingHandCursor);
    // A touch target of a finger's height, though the text is smaller.
    setMinimumHeight(48);
    question_->setObjectName(QStringLiteral("linkQuestion"));
    question_->setFont(theme::fonts::lead());
    link_->setObjectName(QStringLiteral("linkText"));
    QFont linkFont = look == Look::blue ? theme::fonts::leadStrong() : theme::fonts::leadLink();
    linkFont.setUnderline(true);
    link_->setFont(linkFont);
    // Presses pass through both labels to this widget, so the words react to a tap just as the
    // empty space beside them does.
    for (QLabel* label : {question_, link_}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // With no gap between the labels, a space between question and link has to be part of the
    // texts themselves; text() joins them the same way.
    row->setSpacing(0);
    row->addStretch();
    row->addWidget(question_);
    row->addWidget(link_);
    row->addStretch();
}

void LinkLineWidget::setTexts(const QString& question, const QString& link) {
    question_->setText(question);
    link_->setText(link);
}

QString LinkLineWidget::text() const {
    return question_->text() + link_->text();
}
