#pragma once

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <QWidget>

#include "utils/work_done_catalogue.h"

class SiteFix;
class QAbstractButton;
class QLabel;
class QScrollArea;
class ShadowCard;

// The "Work Done" tab at a clock-out: the work kinds of the kiosk's yard (or the piece-work
// offer) as pills to tap. The selection belongs to the clock screen: a tap only reports the new
// selection, and the screen hands it back with setSelectedItems.
//
class WorkDoneSelectionWidget : public QWidget {
    Q_OBJECT

  public:
    // Offers the work of the yard that site names; until it answers, and when it fails or names
    // no yard, the VIVIDERE offer stands. Without a site there is no lookup.
    explicit WorkDoneSelectionWidget(SiteFix* site, QWidget* parent = nullptr);

    // The record's isClockIn: at a clock-in only the title shows.
    void setClockIn(bool isClockIn);
    // The record's shiftType, "" when it has none.
    void setRecordShiftType(const QString& shiftType);
    // The clock screen's punch type; when empty the record's shift type counts.
    void setCurrentShiftType(const QString& currentShiftType);
    void setSelectedItems(const QStringList& selectedItems);

    QString yard() const { return yard_; }

  signals:
    // The whole selection after a tap, in the order of the taps.
    void selectionChanged(const QStringList& selection);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QCoro::Task<> lookUpYard(SiteFix* site);
    bool isPieceWork() const;
    QList<WorkDoneOption> getFilteredOptions() const;
    void showOffer();
    void showSelection();
    void tapItem(const QString& item);
    void fitCardHeight();

    QString yard_;
    bool isClockIn_ = false;
    QString recordShiftType_;
    QString currentShiftType_;
    QStringList selectedItems_;
    QList<WorkDoneOption> offered_;

    ShadowCard* card_;
    QLabel* title_;
    QScrollArea* scroll_;
    QWidget* groups_ = nullptr;
    QList<QAbstractButton*> pills_;
};
