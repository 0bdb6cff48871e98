/*
 * Joins a dialog's two possible ends, finishing and being destroyed, into one signal a coroutine
 * can await; openAndAccept builds on openDialog and adds the deletion.
 */
#include "widgets/common/dialog_result.h"

#include <QCoroSignal>
#include <QDialog>
#include <QPointer>
#include <memory>

namespace {

// Outlives the dialog, so the wait ends also when the dialog is deleted unanswered.
class DialogWaiter : public QObject {
    Q_OBJECT

  public:
    explicit DialogWaiter(QDialog* dialog) {
        connect(dialog, &QDialog::finished, this, [this](int result) { emit ended(true, result); });
        connect(dialog, &QObject::destroyed, this, [this] { emit ended(false, 0); });
    }

  signals:
    void ended(bool answered, int result);
};

}  // namespace

QCoro::Task<std::optional<int>> openDialog(QDialog* dialog) {
    // Connected before the dialog opens and held in the coroutine's frame across the wait. It goes
    // with the frame, so a later destruction of the dialog reports nothing.
    const auto waiter = std::make_unique<DialogWaiter>(dialog);
    dialog->open();
    auto answer = qCoro(waiter.get(), &DialogWaiter::ended);
    const auto ended = co_await answer;
    const auto [answered, result] = ended;
    if (!answered) {
        co_return std::nullopt;
    }
    co_return result;
}

QCoro::Task<bool> openAndAccept(QDialog* dialog) {
    const QPointer<QDialog> guard(dialog);
    auto opened = openDialog(dialog);
    const std::optional<int> answer = co_await opened;
    // Null when the dialog was destroyed during the wait: the raw pointer below would then dangle.
    if (!guard) {
        co_return false;
    }
    dialog->deleteLater();
    co_return answer == QDialog::Accepted;
}

#include "dialog_result.moc"
