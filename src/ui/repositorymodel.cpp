/*
 * Builds a tree of repository nodes and serves it to a Qt view, one folder's children at a time.
 * Opening a folder leads the view to fetchMore, which marks it as being listed and calls
 * OnListingWanted; the owner answers with ShowListing, which inserts the rows, or with
 * ForgetListing, which allows another request. Indexes carry a pointer to their node, and URLs are
 * turned back into nodes by walking down the tree. SetRoot has to come first, since ShowListing
 * finds no folder without it.
 */
#include "ui/repositorymodel.h"

#include <QString>
#include <algorithm>

#include "core/showntext.h"
#include "desktop/desktopsupport.h"
#include "desktop/shownqname.h"
#include "ui/images.h"

namespace brimlow {

// One entry of the tree. Its parent owns it through a unique_ptr, so its address, which the model
// indexes hold, stays the same when the parent's vector grows.
struct TRepositoryModel::TNode {
    TNode* Parent = nullptr;
    int Row = 0;
    std::string Url;
    QString Name;
    QString Line;  // "trunk", "branches/NAME" or "tags/NAME" for the folder of a line
    TRepositoryEntry Entry;
    TListing Listing = TListing::Unlisted;
    std::vector<std::unique_ptr<TNode>> Children;
    bool IsFolder() const { return Entry.Kind == TEntryKind::ekDir; }
};

namespace {

// "2026-12-16 13:05" of svn's "2026-12-16T13:05:59.123456Z".
QString ShortDate(const std::string& date) {
    QString text = QString::fromStdString(date.substr(0, 16));
    return text.replace('T', ' ');
}

}  // namespace

TRepositoryModel::TRepositoryModel(QObject* parent)
    : QAbstractItemModel(parent),
      FolderIcon(BrimlowImage(ImgFolder)),
      FileIcon(BrimlowImage(ImgFile)) {}

TRepositoryModel::~TRepositoryModel() = default;

void TRepositoryModel::SetRoot(const std::string& rootUrl) {
    // The assignment to Root frees the old nodes that existing indexes point to; the reset tells
    // views that those indexes no longer hold.
    beginResetModel();
    RootUrl = rootUrl;
    Root = std::make_unique<TNode>();
    auto top = std::make_unique<TNode>();
    top->Parent = Root.get();
    top->Url = rootUrl;
    top->Name = ShownQName(DecodeUrlPath(rootUrl));
    top->Entry.Kind = TEntryKind::ekDir;
    Root->Children.push_back(std::move(top));
    endResetModel();
}

void TRepositoryModel::ShowListing(const std::string& url,
                                   const std::vector<TRepositoryEntry>& entries) {
    QModelIndex folder = IndexOf(url);
    TNode* node = NodeOf(folder);
    // An unknown URL gives an invalid index, for which NodeOf returns the hidden root or null, so
    // validity is tested before the node is used. A second answer for a listed folder would add
    // its rows twice.
    if (!folder.isValid() || node->Listing == TListing::Listed) {
        return;
    }
    std::vector<const TRepositoryEntry*> order;
    order.reserve(entries.size());
    for (const TRepositoryEntry& entry : entries) {
        order.push_back(&entry);
    }
    std::stable_partition(order.begin(), order.end(), [](const TRepositoryEntry* entry) {
        return entry->Kind == TEntryKind::ekDir;
    });
    // An empty folder is handled apart, as the row range below would end at -1.
    if (order.empty()) {
        node->Listing = TListing::Listed;
        emit dataChanged(folder, folder);  // the view learns it has no children after all
        return;
    }
    beginInsertRows(folder, 0, int(order.size()) - 1);
    node->Children.reserve(order.size());
    for (const TRepositoryEntry* entry : order) {
        auto child = std::make_unique<TNode>();
        child->Parent = node;
        // Taken before the push, so the first child gets 0. Rows stay right because children are
        // not removed or reordered, only replaced with the whole tree.
        child->Row = int(node->Children.size());
        child->Url = url + "/" + EscapeUrlPath(entry->Name);
        child->Name = ShownQName(entry->Name);
        child->Entry = *entry;
        TRepositoryLine line = LocateLine(child->Url, RootUrl);
        // Only the folder that is itself a line gets a label: trunk has an empty sub-path, while
        // trunk/src does not and stays blank.
        if (child->IsFolder() && line.Kind != TLineKind::Other && line.SubPath.empty()) {
            child->Line = ShownQName(line.Text());
        }
        node->Children.push_back(std::move(child));
    }
    node->Listing = TListing::Listed;
    endInsertRows();
}

void TRepositoryModel::ForgetListing(const std::string& url) {
    // A folder listed meanwhile is left alone. For an unknown URL NodeOf gives the hidden root,
    // which is never in the Listing state.
    if (TNode* node = NodeOf(IndexOf(url)); node && node->Listing == TListing::Listing) {
        node->Listing = TListing::Unlisted;
    }
}

std::string TRepositoryModel::UrlOf(const QModelIndex& index) const {
    TNode* node = NodeOf(index);
    return node ? node->Url : std::string();
}

// Walks down from the root along the path's parts; only listed folders are searched.
QModelIndex TRepositoryModel::IndexOf(const std::string& url) const {
    if (!Root || Root->Children.empty() || !url.starts_with(RootUrl)) {
        return {};
    }
    const TNode* node = Root->Children.front().get();
    while (node->Url != url) {
        if (!url.starts_with(node->Url + "/")) {
            return {};
        }
        std::string_view rest = std::string_view(url).substr(node->Url.size() + 1);
        std::string next = node->Url + "/" + std::string(rest.substr(0, rest.find('/')));
        auto found = std::find_if(node->Children.begin(), node->Children.end(),
                                  [&](const auto& child) { return child->Url == next; });
        if (found == node->Children.end()) {
            return {};
        }
        node = found->get();
    }
    return IndexOfNode(node);
}

TRepositoryModel::TListing TRepositoryModel::ListingOf(const QModelIndex& index) const {
    TNode* node = NodeOf(index);
    return node ? node->Listing : TListing::Unlisted;
}

// An invalid index stands for the hidden root, which is null before SetRoot, so callers that
// accept an invalid index must expect null.
TRepositoryModel::TNode* TRepositoryModel::NodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<TNode*>(index.internalPointer()) : Root.get();
}

QModelIndex TRepositoryModel::IndexOfNode(const TNode* node, int column) const {
    // The hidden root has no index of its own; parent() relies on this for the top folder.
    if (node == nullptr || node == Root.get()) {
        return {};
    }
    return createIndex(node->Row, column, const_cast<TNode*>(node));
}

QModelIndex TRepositoryModel::index(int row, int column, const QModelIndex& parent) const {
    TNode* node = NodeOf(parent);
    if (!node || row < 0 || row >= int(node->Children.size()) || column < 0 ||
        column >= ColumnCount) {
        return {};
    }
    return IndexOfNode(node->Children[row].get(), column);
}

QModelIndex TRepositoryModel::parent(const QModelIndex& index) const {
    TNode* node = NodeOf(index);
    return index.isValid() ? IndexOfNode(node->Parent) : QModelIndex();
}

int TRepositoryModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) {
        return 0;
    }
    TNode* node = NodeOf(parent);
    return node ? int(node->Children.size()) : 0;
}

int TRepositoryModel::columnCount(const QModelIndex&) const {
    return ColumnCount;
}

bool TRepositoryModel::hasChildren(const QModelIndex& parent) const {
    TNode* node = NodeOf(parent);
    if (!node || parent.column() > 0) {
        return false;
    }
    if (!parent.isValid()) {
        return !node->Children.empty();
    }
    // A folder not yet listed claims to have children, so that the view offers to open it and
    // reaches fetchMore.
    return node->IsFolder() && (node->Listing != TListing::Listed || !node->Children.empty());
}

bool TRepositoryModel::canFetchMore(const QModelIndex& parent) const {
    TNode* node = NodeOf(parent);
    return parent.isValid() && node->IsFolder() && node->Listing == TListing::Unlisted;
}

void TRepositoryModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) {
        return;
    }
    TNode* node = NodeOf(parent);
    // Set before the call, because an owner that answers at once through ShowListing leaves the
    // folder Listed, and that must not be overwritten. It also keeps canFetchMore from asking
    // again while the answer is awaited.
    node->Listing = TListing::Listing;
    if (OnListingWanted) {
        OnListingWanted(node->Url);
    }
}

QVariant TRepositoryModel::data(const QModelIndex& index, int role) const {
    TNode* node = NodeOf(index);
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::DecorationRole && index.column() == colName) {
        return node->IsFolder() ? FolderIcon : FileIcon;
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    const TCommit& commit = node->Entry.Commit;
    switch (index.column()) {
        case colName:
            return node->Name;
        case colLine:
            return node->Line;
        case colRevision:
            return commit.Revision > 0 ? QVariant(commit.Revision) : QVariant();
        case colAuthor:
            return ShownQName(commit.Author);
        case colDate:
            return ShortDate(commit.Date);
        default:
            return {};
    }
}

QVariant TRepositoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const headers[] = {TrNoop("Name"), TrNoop("Line of development"),
                                          TrNoop("Revision"), TrNoop("Author"), TrNoop("Date")};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount) {
        return {};
    }
    return Tr(headers[section]);
}

}  // namespace brimlow
