// The repository browser: a window for choosing a line or any other folder of
// a repository. Its folders are listed as they open, one at a time, by the
// owner of the window through OnList (it runs no svn itself); a folder of many
// thousand entries is shown at once when its listing arrives.
#pragma once

#include <QDialog>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "svn/svnbranches.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace brimlow {

class TRepositoryModel;

class TRepositoryBrowser : public QDialog {
    Q_OBJECT
public:
    explicit TRepositoryBrowser(QWidget* parent = nullptr);

    // Starts the listing of folder `url` in the background; ShowListing gets
    // the answer. False when nothing could be started (another operation runs).
    std::function<bool(const std::string& url)> OnList;
    // Stops the running listing.
    std::function<void()> OnCancelList;

    // Shows the repository at `rootUrl` with its root folder open; `chosenUrl`
    // (below the root, or empty) is opened folder by folder as the listings
    // arrive, and selected.
    void Open(const std::string& rootUrl, const std::string& chosenUrl);
    // The end of a listing OnList started.
    void ShowListing(const std::string& url, const TLineWorkResult& result,
                     const std::vector<TRepositoryEntry>& entries);
    // The URL to use: the chosen folder, or what the user typed.
    QString ChosenUrl() const;
    bool IsListing() const { return !Listing.empty(); }

    TRepositoryModel* Model;
    QLabel* lblBrowseState;
    QTreeView* treeRepository;
    QLineEdit* editBrowseUrl;
    QPushButton* btnStopListing;
    QPushButton* btnChoose;

    void reject() override;

private:
    void BuildLayout();
    void Want(const std::string& url);
    void ListNext();
    void OpenTowardsChoice();
    void ShowState(const QString& text, bool failure);
    std::deque<std::string> Waiting;  // folders opened while another was listed
    std::string Listing;              // the folder being listed; empty when none
    std::string Towards;              // the URL still to be opened and selected
};

}  // namespace brimlow
