/*
 * Shows a search field with a folding list of supervisors, a chip for the chosen one, and a
 * loading or error box in place of both. The setters store a value and lead to redraw, which
 * derives what is visible from the stored state. A tap on a row or on the chip's remove button
 * changes no selection here: it emits selectionChanged, and the chip and marks follow when
 * setSelectedSupervisor is called. supervisors_, offered_ and rowWidgets_ run in parallel, one
 * entry per supervisor at the same index, so a new list must rebuild the rows and then run the
 * filter again.
 */
#include "widgets/supervisor_searchable_dropdown.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/common/action_icons.h"
#include "widgets/common/activity_indicator.h"
#include "widgets/common/bounded_text.h"
#include "widgets/common/icons.h"
#include "widgets/common/network_pictures.h"
#include "widgets/common/styled_label.h"
#include "widgets/common/theme.h"
#include "widgets/common/thin_scroll_area.h"
#include "widgets/common/touch_target.h"

namespace {

constexpr int rowHeight = 48;
constexpr int rowPicture = 32;   // radius 16
constexpr int chipPicture = 24;  // radius 12
constexpr int listHeight = 200;
constexpr int target = touch::minimumTarget;

// One supervisor on offer: picture, name and whether it is the current choice.
class SupervisorRow : public QAbstractButton {
  public:
    // The label is read from the member, not from the parameter, which has been moved from by
    // then. This relies on supervisor_ being declared before name_, since members are initialised
    // in declaration order. simplified turns line breaks and runs of blanks into single spaces, as
    // the name is painted on one line.
    SupervisorRow(SupervisorModel supervisor, NetworkPictures& pictures, QUrl url)
        : supervisor_(std::move(supervisor))
        , name_(boundedText(supervisor_.label, shown_length::name).simplified())
        , pictures_(pictures)
        , url_(std::move(url)) {
        setObjectName(QStringLiteral("supervisorRow"));
        setAccessibleName(name_);
        setFixedHeight(rowHeight);
        setCursor(Qt::PointingHandCursor);
        setFont(theme::fonts::body());
        // The signal tells of any picture, so each row compares the address and repaints for its
        // own alone.
        connect(&pictures_, &NetworkPictures::settled, this, [this](const QUrl& settled) {
            if (settled == url_) {
                update();
            }
        });
    }

    const SupervisorModel& supervisor() const { return supervisor_; }
    bool isChosen() const { return chosen_; }
    // redrawRows calls this for each row at every redraw; the comparison spares the rows whose
    // mark stays the same a repaint.
    void setChosen(bool chosen) {
        if (chosen != chosen_) {
            chosen_ = chosen;
            update();
        }
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isDown()) {
            painter.fillRect(rect(), theme::grey100);
        }
        const int top = (height() - rowPicture) / 2;
        painter.drawPixmap(12, top, circularPicture(pictures_.picture(url_), rowPicture));
        painter.setPen(theme::grey900);
        // In a row 300 wide the picture covers 12 to 44, the name 56 to 244 and the mark 266 to
        // 288. The 80 taken off covers the margins, the gaps and the mark, so changing the mark's
        // size means changing it too.
        const QRect name(12 + rowPicture + 12, 0, width() - rowPicture - 80, height());
        painter.drawText(name, Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(name_, Qt::ElideRight, name.width()));
        const QPixmap mark = chosen_ ? icons::checkCircle(22, theme::primary)
                                     : icons::emptyCircle(22, theme::grey500);
        painter.drawPixmap(width() - 12 - 22, (height() - 22) / 2, mark);
    }

  private:
    SupervisorModel supervisor_;
    QString name_;
    bool chosen_ = false;
    NetworkPictures& pictures_;
    QUrl url_;
};

// The object name lets a style sheet address this one box, and the attribute asks Qt to draw the
// styled background for a plain QWidget.
QWidget* framedBox(const char* name) {
    auto* box = new QWidget;
    box->setObjectName(QLatin1String(name));
    box->setAttribute(Qt::WA_StyledBackground);
    return box;
}

QHBoxLayout* rowIn(QWidget* box, const QMargins& margins, int spacing) {
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(margins);
    row->setSpacing(spacing);
    return row;
}

// The button has no text, so the tip doubles as the name a screen reader announces. The icon is
// left to the caller.
QToolButton* iconButton(const char* name, const QString& tip, QSize size) {
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFixedSize(size);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

SupervisorSearchableDropdown::SupervisorSearchableDropdown(NetworkPictures& pictures,
                                                           QUrl pictureBaseUrl, QWidget* parent)
    : QWidget(parent), pictures_(pictures), pictureBaseUrl_(std::move(pictureBaseUrl)) {
    setObjectName(QStringLiteral("supervisorPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(styledLabel(QStringLiteral("Supervisors"), theme::fonts::leadEmphasis(),
                                  QStringLiteral("supervisorsHeading")));
    // The three boxes share the column, and redraw shows exactly one of them at a time.
    column->addWidget(buildLoadingBox());
    column->addWidget(buildPickerBox());
    column->addWidget(buildErrorBox());

    // The chip is refreshed for any settled picture without comparing addresses, which costs
    // little for one label. The rows listen for themselves.
    connect(&pictures_, &NetworkPictures::settled, this, [this] { redrawChip(); });
    // Must come last: redraw uses the widgets made by the three build calls without checking them.
    redraw();
}

QWidget* SupervisorSearchableDropdown::buildLoadingBox() {
    loadingBox_ = framedBox("supervisorLoading");
    QHBoxLayout* row = rowIn(loadingBox_, QMargins(16, 12, 16, 12), 12);
    row->addWidget(new ActivityIndicator(theme::primary, 20));
    row->addWidget(styledLabel(QStringLiteral("Loading supervisors..."), theme::fonts::body(),
                               QStringLiteral("supervisorLoadingText")),
                   1);
    return loadingBox_;
}

QWidget* SupervisorSearchableDropdown::buildPickerBox() {
    pickerBox_ = framedBox("supervisorBox");
    auto* column = new QVBoxLayout(pickerBox_);
    column->setContentsMargins(12, 4, 4, 4);
    column->setSpacing(4);
    column->addLayout(buildSearchRow());
    column->addWidget(buildChip(), 0, Qt::AlignLeft);
    column->addWidget(buildList());
    return pickerBox_;
}

QLayout* SupervisorSearchableDropdown::buildSearchRow() {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* searchIcon = new QLabel;
    searchIcon->setPixmap(icons::search(20, theme::grey600));
    row->addWidget(searchIcon);
    searchController_ = new QLineEdit;
    searchController_->setObjectName(QStringLiteral("supervisorSearch"));
    searchController_->setPlaceholderText(QStringLiteral("Search supervisors..."));
    searchController_->setFont(theme::fonts::body());
    searchController_->setFrame(false);
    searchController_->setMinimumHeight(target);
    // The line edit handles mouse presses itself, so this widget sees them just by filtering.
    // eventFilter uses them to open the list.
    searchController_->installEventFilter(this);
    connect(searchController_, &QLineEdit::textChanged, this,
            &SupervisorSearchableDropdown::onSearchChanged);
    row->addWidget(searchController_, 1);
    toggle_ =
        iconButton("supervisorToggle", QStringLiteral("Show supervisors"), QSize(target, target));
    // The icon is not set here, because it depends on the open state and redraw sets it.
    connect(toggle_, &QToolButton::clicked, this, [this] { setExpanded(!isExpanded_); });
    row->addWidget(toggle_);
    return row;
}

QWidget* SupervisorSearchableDropdown::buildChip() {
    chip_ = framedBox("supervisorChip");
    QHBoxLayout* row = rowIn(chip_, QMargins(8, 0, 0, 0), 8);
    chipPicture_ = new QLabel;
    row->addWidget(chipPicture_);
    chipName_ = styledLabel({}, theme::fonts::caption(), QStringLiteral("supervisorChipName"));
    row->addWidget(chipName_);
    auto* remove =
        iconButton("removeSupervisor", QStringLiteral("Remove supervisor"), QSize(target, target));
    remove->setIcon(icons::close(16, theme::grey700));
    remove->setIconSize(QSize(16, 16));
    connect(remove, &QToolButton::clicked, this, &SupervisorSearchableDropdown::clearSelection);
    row->addWidget(remove);
    return chip_;
}

QWidget* SupervisorSearchableDropdown::buildList() {
    list_ = thinScrollArea();
    list_->setObjectName(QStringLiteral("supervisorList"));
    rowsHost_ = new QWidget;
    rows_ = new QVBoxLayout(rowsHost_);
    rows_->setContentsMargins(0, 0, 8, 0);
    rows_->setSpacing(0);
    // The host already has its layout here, as QScrollArea expects of a widget handed to
    // setWidget.
    list_->setWidget(rowsHost_);
    list_->setWidgetResizable(true);
    // setWidget switches this property on, so it has to be switched off afterwards, not before.
    rowsHost_->setAutoFillBackground(false);
    return list_;
}

QWidget* SupervisorSearchableDropdown::buildErrorBox() {
    errorBox_ = framedBox("supervisorErrorBox");
    QHBoxLayout* row = rowIn(errorBox_, QMargins(12, 12, 12, 12), 8);
    auto* errorIcon = new QLabel;
    errorIcon->setPixmap(icons::errorCircle(16, theme::primary));
    row->addWidget(errorIcon, 0, Qt::AlignTop);
    errorLabel_ =
        styledLabel({}, theme::fonts::body(), QStringLiteral("supervisorError"), Qt::PlainText);
    errorLabel_->setWordWrap(true);
    row->addWidget(errorLabel_, 1);
    return errorBox_;
}

void SupervisorSearchableDropdown::setSupervisors(const QList<SupervisorModel>& supervisors) {
    // The host passes its list on every redraw of its own; only a new list builds rows.
    if (supervisors == supervisors_ && rowWidgets_.size() == supervisors_.size()) {
        return;
    }
    // The order matters: buildRows makes hidden rows for the new list, and onSearchChanged then
    // refills offered_ for the new indexes, using the text still in the search field, and redraws.
    supervisors_ = supervisors;
    buildRows();
    onSearchChanged();
}

// The choice need not be in the current list: the chip is drawn from the stored copy, while a row
// is marked just when its value matches.
void SupervisorSearchableDropdown::setSelectedSupervisor(
    const std::optional<SupervisorModel>& supervisor) {
    selected_ = supervisor;
    redraw();
}

void SupervisorSearchableDropdown::setLoading(bool isLoading) {
    isLoading_ = isLoading;
    redraw();
}

void SupervisorSearchableDropdown::setErrorText(const std::optional<QString>& errorText) {
    errorText_ = errorText;
    redraw();
}

// Folding leaves the search text alone, so the list opens again with the same filter.
void SupervisorSearchableDropdown::setExpanded(bool expanded) {
    isExpanded_ = expanded;
    redraw();
}

bool SupervisorSearchableDropdown::eventFilter(QObject* watched, QEvent* event) {
    // A press can open the list but not close it, so clicking into the text to edit it leaves the
    // rows in place. The event is passed on, and the field still takes focus and places its
    // cursor.
    if (watched == searchController_ && event->type() == QEvent::MouseButtonPress && !isExpanded_) {
        setExpanded(true);
    }
    return QWidget::eventFilter(watched, event);
}

void SupervisorSearchableDropdown::onSearchChanged() {
    const QString search = searchController_->text();
    filteredSupervisors_.clear();
    offered_.clear();
    for (const SupervisorModel& supervisor : supervisors_) {
        // Case is ignored and the text may stand anywhere: "an" finds both "Dana" and "Andre". An
        // empty search is contained in every label and so offers the whole list.
        const bool matches = supervisor.label.contains(search, Qt::CaseInsensitive);
        // Appended for misses as well, to keep the indexes in step with supervisors_.
        offered_.append(matches);
        if (matches) {
            filteredSupervisors_.append(supervisor);
        }
    }
    redraw();
}

void SupervisorSearchableDropdown::selectSupervisor(const SupervisorModel& supervisor) {
    // Closed first: the host measures itself on the choice, and must not count the open list.
    setExpanded(false);
    emit selectionChanged(supervisor);
}

void SupervisorSearchableDropdown::clearSelection() {
    emit selectionChanged(std::nullopt);
}

// Loading takes precedence over an error, and an error over the picker. A stored error therefore
// stays out of sight while loading and appears once loading ends, unless it was cleared.
void SupervisorSearchableDropdown::redraw() {
    loadingBox_->setVisible(isLoading_);
    pickerBox_->setVisible(!isLoading_ && !errorText_);
    errorBox_->setVisible(!isLoading_ && errorText_.has_value());
    errorLabel_->setText(boundedText(errorText_.value_or(QString()), shown_length::message));
    toggle_->setIcon(isExpanded_ ? icons::chevronUp(24, theme::grey700)
                                 : icons::chevronDown(24, theme::grey700));
    toggle_->setIconSize(QSize(24, 24));
    redrawChip();
    redrawRows();
}

void SupervisorSearchableDropdown::redrawChip() {
    chip_->setVisible(selected_.has_value());
    // Leaves before the optional is read; the hidden chip keeps its former name and picture.
    if (!selected_) {
        return;
    }
    showOutsideText(*chipName_, selected_->label, shown_length::name);
    chipPicture_->setPixmap(
        circularPicture(pictures_.picture(selected_->imageUrl(pictureBaseUrl_)), chipPicture));
}

void SupervisorSearchableDropdown::buildRows() {
    // The tapped row is still in its own click when a new list comes, so old rows go later.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        // The stretch at the end is a layout item without a widget, hence the test. Deleting an
        // item does not delete its widget, so the two are disposed of separately.
        if (QWidget* row = item->widget()) {
            // Taken out of the layout, the row is still a child of rowsHost_ and would go on being
            // painted at its old place until the deferred deletion.
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    rowWidgets_.clear();
    for (const SupervisorModel& supervisor : supervisors_) {
        auto* row = new SupervisorRow(supervisor, pictures_, supervisor.imageUrl(pictureBaseUrl_));
        connect(row, &QAbstractButton::clicked, this,
                [this, supervisor] { selectSupervisor(supervisor); });
        // Explicitly hidden, a new row does not appear by itself when added to a visible parent;
        // redrawRows decides on it.
        row->hide();
        rows_->addWidget(row);
        rowWidgets_.append(row);
    }
    // Takes up spare height so that the rows stay together at the top. It is added anew each time
    // because the loop above removes it with the rows.
    rows_->addStretch();
}

void SupervisorSearchableDropdown::redrawRows() {
    list_->setVisible(isExpanded_);
    // The rows of a list are built once; a keystroke or a redraw only shows, hides and marks.
    for (qsizetype i = 0; i < rowWidgets_.size(); ++i) {
        // The cast holds because buildRows alone fills this list, and with nothing but
        // SupervisorRow objects.
        auto* row = static_cast<SupervisorRow*>(rowWidgets_.at(i));
        // Compared by value and not by the whole model, so the mark survives a change of label or
        // picture.
        row->setChosen(selected_ && selected_->value == supervisors_.at(i).value);
        row->setVisible(offered_.value(i));
    }
    // Three matches give 3 * 48 + 2 = 146; five would give 242 and are held to 200, where the list
    // scrolls. With no match 2 pixels remain.
    list_->setFixedHeight(
        std::min(listHeight, rowHeight * static_cast<int>(filteredSupervisors_.size()) + 2));
}
