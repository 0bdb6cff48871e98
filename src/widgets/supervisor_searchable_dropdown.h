#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>
#include <optional>

#include "models/supervisor_model.h"

class NetworkPictures;
class QLabel;
class QLayout;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The choice of the supervisor a request goes to: a search field over a list that opens and
// closes, each row with the supervisor's picture, and the choice as a removable chip. The host
// gives the list, the choice, the loading state and a loading failure; the picker keeps only its
// search text, the rows on offer and whether the list is open, and reports choices through
// selectionChanged.
//
class SupervisorSearchableDropdown : public QWidget {
    Q_OBJECT

  public:
    SupervisorSearchableDropdown(NetworkPictures& pictures, QUrl pictureBaseUrl,
                                 QWidget* parent = nullptr);

    // A new list is filtered by the search text at once, so a list that arrives after the
    // picker was built is offered without typing first.
    void setSupervisors(const QList<SupervisorModel>& supervisors);
    void setSelectedSupervisor(const std::optional<SupervisorModel>& supervisor);
    void setLoading(bool isLoading);
    void setErrorText(const std::optional<QString>& errorText);

    const QList<SupervisorModel>& filteredSupervisors() const { return filteredSupervisors_; }
    bool isExpanded() const { return isExpanded_; }
    void setExpanded(bool expanded);

  signals:
    // A new choice, or nothing when the choice was removed.
    void selectionChanged(const std::optional<SupervisorModel>& supervisor);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The view parts; each builds its piece once, redraw() brings them up to date.
    QWidget* buildLoadingBox();
    QWidget* buildPickerBox();
    QLayout* buildSearchRow();
    QWidget* buildChip();
    QWidget* buildList();
    QWidget* buildErrorBox();

    void onSearchChanged();
    void selectSupervisor(const SupervisorModel& supervisor);
    void clearSelection();
    void redraw();
    void buildRows();
    void redrawRows();
    void redrawChip();

    NetworkPictures& pictures_;
    QUrl pictureBaseUrl_;
    QList<SupervisorModel> supervisors_;
    std::optional<SupervisorModel> selected_;
    bool isLoading_ = false;
    std::optional<QString> errorText_;

    QList<SupervisorModel> filteredSupervisors_;
    QList<bool> offered_;         // per supervisor: whether the search offers it
    QList<QWidget*> rowWidgets_;  // per supervisor, in list order
    bool isExpanded_ = false;

    QWidget* loadingBox_;
    QWidget* pickerBox_;
    QWidget* errorBox_;
    QLabel* errorLabel_;
    QLineEdit* searchController_;
    QToolButton* toggle_;
    QWidget* chip_;
    QLabel* chipPicture_;
    QLabel* chipName_;
    QScrollArea* list_;
    QWidget* rowsHost_;
    QVBoxLayout* rows_;
};
