/*
 * Runs a slow read on a worker thread while a local event loop keeps the program responsive, and
 * returns the result, or nothing once the user has cancelled. Cancelling only sets the shared
 * token; the loop ends when the read itself returns and the worker queues its quit.
 */
#include "comparer/comparisonwait.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <thread>

#include "base/processrunner.h"
#include "base/texttranslator.h"
#include "desktop/desktopsupport.h"
#include "desktop/named.h"

namespace brimlow {

namespace {

// Says that the versions are being read; every way of closing it cancels.
class TWaitDialog : public QDialog {
public:
    TWaitDialog(const QString& title, std::function<void()> cancel) : Cancel(std::move(cancel)) {
        Named(this, "ComparisonWait");
        setWindowTitle(title);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(Tr("Reading the versions from svn, please wait"), this));
        auto* buttons = Named(new QDialogButtonBox(QDialogButtonBox::Cancel, this), "btnWaitBox");
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }

protected:
    void done(int result) override {
        Cancel();
        QDialog::done(result);
    }
    void closeEvent(QCloseEvent* event) override {
        Cancel();
        QDialog::closeEvent(event);
    }

private:
    std::function<void()> Cancel;
};

}  // namespace

std::optional<TComparison> ReadComparisonWaiting(
    const QString& title, const std::function<TComparison(const TCancel& cancel)>& read,
    int showAfterMs) {
    const auto cancel = std::make_shared<TCancelToken>();
    QEventLoop loop;
    TComparison comparison;
    std::thread worker([&] {
        // An exception leaving a thread's function would end the whole program, so it becomes a
        // note instead.
        try {
            comparison = read(cancel);
        } catch (const std::exception& error) {
            // shown through Tr, which translates the sentence around the reason
            comparison = {FillText(TrNoop("The versions could not be read: %1"),
                                   {TranslateText(error.what())}),
                          {},
                          {},
                          {}};
        }
        // Queued, so that a read finishing before exec() starts still ends the loop: the event
        // waits for it.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    TWaitDialog wait(title, [cancel] { cancel->Cancel(); });
    // With the dialog as context, the timer is dropped if the dialog is destroyed first, so a
    // quick read shows no window.
    QTimer::singleShot(showAfterMs, &wait, &QWidget::show);
    loop.exec();
    // Joined before comparison is read, as the worker writes it without a lock.
    worker.join();
    if (cancel->Cancelled()) {
        return std::nullopt;
    }
    return comparison;
}

}  // namespace brimlow
