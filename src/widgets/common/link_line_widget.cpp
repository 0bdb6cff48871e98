#include "widgets/common/link_line_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include "widgets/common/theme.h"

LinkLineWidget::LinkLineWidget(Look look, const QString& question, const QString& link,
                               QWidget* parent)
    : QWidget(parent), question_(new QLabel(question)), link_(new QLabel(link)) {
    setProperty("look", look == Look::blue ? QStringLiteral("blue") : QStringLiteral("red"));
    setCursor(Qt::PointingHandCursor);
    // A touch target of a finger's height, though the text is smaller.
    setMinimumHeight(48);
    question_->setObjectName(QStringLiteral("linkQuestion"));
    question_->setFont(theme::font(theme::lato, 16));
    link_->setObjectName(QStringLiteral("linkText"));
    QFont linkFont = theme::font(theme::lato, 16, look == Look::blue ? QFont::Bold : QFont::Black);
    linkFont.setUnderline(true);
    link_->setFont(linkFont);
    for (QLabel* label : {question_, link_}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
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

void LinkLineWidget::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void LinkLineWidget::mouseReleaseEvent(QMouseEvent* event) {
    const bool tap = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
    pressed_ = false;
    if (tap) {
        emit tapped();
    }
}
