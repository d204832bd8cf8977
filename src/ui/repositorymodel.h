// The folders of a repository as a tree that is listed one folder at a time:
// a folder's entries arrive when it is first opened. The model runs nothing
// itself; it asks its owner for a folder's listing and is handed the answer.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "svn/svnbranches.h"

namespace brimlow {

class TRepositoryModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum TColumn { colName, colLine, colRevision, colAuthor, colDate, ColumnCount };
    enum class TListing : std::uint8_t { Unlisted, Listing, Listed };

    explicit TRepositoryModel(QObject* parent = nullptr);
    ~TRepositoryModel() override;

    // Starts afresh with one unlisted node: the repository's root `rootUrl`
    // (escaped, as svn prints it).
    void SetRoot(const std::string& rootUrl);
    // Asked when a folder is opened that has not been listed: its URL.
    std::function<void(const std::string& url)> OnListingWanted;
    // The folder `url` has `entries` (folders first, then files, each in the
    // given order). A folder that is no longer shown is ignored.
    void ShowListing(const std::string& url, const std::vector<TRepositoryEntry>& entries);
    // The folder `url` could not be listed: it may be asked for again.
    void ForgetListing(const std::string& url);
    // The escaped URL of the node at `index`.
    std::string UrlOf(const QModelIndex& index) const;
    // The node whose URL is `url`; invalid when it is not shown (yet).
    QModelIndex IndexOf(const std::string& url) const;
    TListing ListingOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    bool hasChildren(const QModelIndex& parent) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct TNode;
    TNode* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOfNode(const TNode* node, int column = 0) const;
    std::unique_ptr<TNode> Root;  // holds one child: the repository's root folder
    std::string RootUrl;
    QIcon FolderIcon;
    QIcon FileIcon;
};

}  // namespace brimlow
