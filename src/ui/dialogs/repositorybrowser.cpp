/*
 * Lets the user choose a repository URL from a tree whose folders are listed on demand. A folder
 * the model wants listed goes through Want into the Waiting queue; ListNext hands the front one to
 * OnList, and Listing names it until ShowListing brings the answer and calls ListNext again, so
 * one listing runs at a time. Towards holds a URL still to be reached, and a successful listing
 * lets OpenTowardsChoice go one folder deeper. The edit below the tree follows the current row and
 * is what ChosenUrl returns.
 */
#include "ui/dialogs/repositorybrowser.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/showntext.h"
#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "desktop/shownqname.h"
#include "ui/repositorymodel.h"

namespace brimlow {

namespace {

// For messages only: the model and OnList keep working with the undecoded URL.
QString Shown(const std::string& url) {
    return ShownQName(DecodeUrlPath(url));
}

}  // namespace

TRepositoryBrowser::TRepositoryBrowser(QWidget* parent) : QDialog(parent) {
    setObjectName("RepositoryBrowser");
    setWindowTitle(Tr("Repository Browser"));
    Model = new TRepositoryModel(this);
    Model->OnListingWanted = [this](const std::string& url) { Want(url); };
    BuildLayout();
    resize(720, 480);
}

void TRepositoryBrowser::BuildLayout() {
    lblBrowseState = Named(new QLabel(this), "lblBrowseState");
    lblBrowseState->setTextFormat(Qt::PlainText);
    lblBrowseState->setWordWrap(true);
    treeRepository = Named(new QTreeView(this), "treeRepository");
    treeRepository->setModel(Model);
    treeRepository->setUniformRowHeights(true);  // rows of a large folder are not measured
    // Fixed starting widths: measuring the rows of a large folder would take long.
    QHeaderView* header = treeRepository->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(TRepositoryModel::colName, QHeaderView::Stretch);
    // Widths counted in digits follow the font: with digits 7 pixels wide, the revision column
    // starts at 63 pixels.
    const int digit = fontMetrics().horizontalAdvance('0');
    header->resizeSection(TRepositoryModel::colLine, digit * 20);
    header->resizeSection(TRepositoryModel::colRevision, digit * 9);
    header->resizeSection(TRepositoryModel::colAuthor, digit * 12);
    header->resizeSection(TRepositoryModel::colDate, digit * 18);
    auto* urlRow = new QHBoxLayout;
    auto* urlLabel = Named(new QLabel(Tr("&URL:"), this), "lblBrowseUrl");
    editBrowseUrl = Named(new QLineEdit(this), "editBrowseUrl");
    urlLabel->setBuddy(editBrowseUrl);
    urlRow->addWidget(urlLabel);
    urlRow->addWidget(editBrowseUrl, 1);
    auto* buttons = new QDialogButtonBox(this);
    btnStopListing = Named(new QPushButton(Tr("Stop listing"), this), "btnStopListing");
    // ListNext enables the button when a listing starts and ShowListing disables it when the
    // listing ends.
    btnStopListing->setEnabled(false);
    buttons->addButton(btnStopListing, QDialogButtonBox::ActionRole);
    btnChoose = Named(buttons->addButton(Tr("Choose"), QDialogButtonBox::AcceptRole), "btnChoose");
    Named(buttons->addButton(QDialogButtonBox::Cancel), "btnBrowseCancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(treeRepository, 1);
    layout->addWidget(lblBrowseState);
    layout->addLayout(urlRow);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnStopListing, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function would throw. Listing stays set here, because a stopped
        // listing also ends through ShowListing.
        if (OnCancelList) {
            OnCancelList();
        }
    });
    // Must come after setModel(), which gives the view a new selection model; a connection to the
    // earlier one would never fire for these rows.
    connect(treeRepository->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                editBrowseUrl->setText(QString::fromStdString(Model->UrlOf(current)));
            });
}

void TRepositoryBrowser::Open(const std::string& rootUrl, const std::string& chosenUrl) {
    Waiting.clear();
    // An empty URL, or one that does not start with the root's, leaves Towards empty, and
    // OpenTowardsChoice then does nothing.
    Towards = chosenUrl.starts_with(rootUrl) ? chosenUrl : std::string();
    Model->SetRoot(rootUrl);
    editBrowseUrl->setText(QString::fromStdString(chosenUrl.empty() ? rootUrl : chosenUrl));
    const QModelIndex top = Model->index(0, 0, {});
    treeRepository->setCurrentIndex(top);
    Model->fetchMore(top);
    treeRepository->expand(top);
    ShowState(QString(), false);
    // Starts a waiting folder without delay. If the dialog is not visible yet nothing starts here,
    // and the call queued by Want tries again; if a listing already runs by then, that call
    // returns at once.
    ListNext();
}

// While a listing runs, queueing is enough, because ShowListing ends by calling ListNext. Several
// calls queued in a row do no harm: the first to start a listing makes the others return.
void TRepositoryBrowser::Want(const std::string& url) {
    Waiting.push_back(url);
    if (Listing.empty()) {
        // Listed once the events of the opening are handled: a view that opens
        // a folder expects no rows to arrive meanwhile.
        QMetaObject::invokeMethod(
            this, [this] { ListNext(); }, Qt::QueuedConnection);
    }
}

// Starts the front folder of the queue unless a listing runs or the dialog is hidden; a hidden
// dialog keeps its queue.
void TRepositoryBrowser::ListNext() {
    if (!Listing.empty() || Waiting.empty() || !isVisible()) {
        return;
    }
    // A copy, since pop_front() destroys the queued string before the URL is last used.
    std::string url = Waiting.front();
    // OnList must return before the answer is delivered: Listing is set only afterwards, so a
    // ShowListing call from inside it would leave the browser waiting for a listing that has
    // ended. On a refusal Listing stays empty, which lets a later Want start again.
    if (!OnList || !OnList(url)) {
        Model->ForgetListing(url);
        Waiting.clear();
        ShowState(Tr("Another operation is running; open the folder again when it has ended."),
                  true);
        return;
    }
    Waiting.pop_front();
    Listing = url;
    btnStopListing->setEnabled(true);
    ShowState(Tr("Listing %1 ...").arg(Shown(url)), false);
}

void TRepositoryBrowser::ShowListing(const std::string& url, const TLineWorkResult& result,
                                     const std::vector<TRepositoryEntry>& entries) {
    // Cleared first, because ListNext at the end starts nothing while Listing is set.
    Listing.clear();
    btnStopListing->setEnabled(false);
    if (result.Ok()) {
        Model->ShowListing(url, entries);
        ShowState(entries.size() == 1 ? Tr("1 entry in %1").arg(Shown(url))
                                      : Tr("%1 entries in %2").arg(entries.size()).arg(Shown(url)),
                  false);
        OpenTowardsChoice();
    } else {
        Model->ForgetListing(url);
        // Collapsed so that the user can open the folder again to repeat the attempt.
        treeRepository->collapse(Model->IndexOf(url));
        std::string reason = result.SvnErrors.empty() ? "" : "\n" + result.SvnErrors;
        // A listing the user stopped is reported in the normal colour, not as a failure.
        ShowState(Tr(result.Reason) + QString::fromStdString(reason),
                  result.Outcome != TLineWorkOutcome::Cancelled);
        // A failure or a stop also drops the folders still queued and the way to the chosen URL,
        // so the ListNext below finds nothing to start.
        Waiting.clear();
        Towards.clear();
    }
    ListNext();
}

// Opens the next folder on the way to the chosen URL, or selects it when it is shown.
void TRepositoryBrowser::OpenTowardsChoice() {
    if (Towards.empty()) {
        return;
    }
    QModelIndex chosen = Model->IndexOf(Towards);
    if (chosen.isValid()) {
        treeRepository->setCurrentIndex(chosen);
        treeRepository->scrollTo(chosen);
        Towards.clear();
        return;
    }
    // Cuts one path part at a time until a shown folder is found. For R/a/b with the rows of R
    // just listed, R/a is found and opened; when its listing arrives, the next call finds R/a/b
    // itself and selects it.
    std::string folder = Towards;
    QModelIndex shown;
    while (!shown.isValid() && folder.find('/') != std::string::npos) {
        folder.resize(folder.rfind('/'));
        shown = Model->IndexOf(folder);
    }
    // If the deepest shown folder is already listed and the next part is still not among its rows,
    // no further listing can bring it, so the search ends.
    if (!shown.isValid() || Model->ListingOf(shown) == TRepositoryModel::TListing::Listed) {
        Towards.clear();  // not there
        return;
    }
    Model->fetchMore(shown);
    treeRepository->expand(shown);
}

QString TRepositoryBrowser::ChosenUrl() const {
    // Selecting a row overwrites this text and typing replaces it, so whichever came last counts.
    return editBrowseUrl->text().trimmed();
}

void TRepositoryBrowser::ShowState(const QString& text, bool failure) {
    lblBrowseState->setText(text);
    lblBrowseState->setStyleSheet(failure ? "color: #b00020;" : QString());
}

void TRepositoryBrowser::reject() {
    // Listing is left set until ShowListing gets the result. The visibility test in ListNext keeps
    // queued folders from starting once the dialog has closed.
    if (!Listing.empty() && OnCancelList) {
        OnCancelList();
    }
    QDialog::reject();
}

}  // namespace brimlow
