#include "ui/projecttreemodel.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "ui/images.h"

namespace brimlow {

namespace {

constexpr int FileImage = 0;
constexpr int FolderImage = 5;

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// The folder part of `path` without its trailing separator; empty for a name
// without one.
std::string_view FolderPart(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string_view LastComponent(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool IsSubPath(std::string_view path, std::string_view folderPath) {
    if (path.size() <= folderPath.size()) {
        return false;
    }
    if (folderPath == ".") {
        return true;
    }
    return path.starts_with(folderPath) &&
           (IsSeparator(folderPath.back()) || IsSeparator(path[folderPath.size()]));
}

TFileStatusRefs ProjectTreeOrder(const TFileStatusList& records) {
    TFileStatusRefs order;
    order.reserve(records.size());
    for (const auto& record : records) {
        if (record->State != TFileState::fsAddedLocally &&
            record->State != TFileState::fsRemovedRemotely) {
            order.push_back(record.get());
        }
    }
    // std::string compares its characters as unsigned values: code-point order.
    std::sort(order.begin(), order.end(), [](const TFileStatus* a, const TFileStatus* b) {
        if (a->IsDirectory != b->IsDirectory) {
            return a->IsDirectory;
        }
        return a->Path < b->Path;
    });
    return order;
}

TProjectTreeModel::TProjectTreeModel(QObject* parent)
    : QAbstractItemModel(parent),
      FileIcon(BrimlowImage(FileImage)),
      FolderIcon(BrimlowImage(FolderImage)) {}

TProjectTreeModel::~TProjectTreeModel() = default;

void TProjectTreeModel::Build(const TFileStatusList& records) {
    beginResetModel();
    TopLevel.clear();
    Nodes.clear();
    TFileStatusRefs order = ProjectTreeOrder(records);
    Nodes.reserve(order.size());
    std::unordered_map<std::string_view, TNode*> folders;
    for (TFileStatus* record : order) {
        std::string_view path = record->Path;
        TNode& node = Nodes.emplace_back();
        node.Record = record;
        node.IsFolder = record->IsDirectory;
        node.Caption = QString::fromUtf8(LastComponent(path));
        auto parent = folders.find(FolderPart(path));
        node.Parent = parent == folders.end() ? nullptr : parent->second;
        std::vector<TNode*>& siblings = node.Parent ? node.Parent->Children : TopLevel;
        node.Row = static_cast<int>(siblings.size());
        siblings.push_back(&node);
        if (node.IsFolder && !path.empty() && path != ".") {
            folders[path] = &node;
        }
    }
    endResetModel();
}

TFileStatus* TProjectTreeModel::Record(const QModelIndex& index) const {
    return index.isValid() ? static_cast<TNode*>(index.internalPointer())->Record : nullptr;
}

const std::vector<TProjectTreeModel::TNode*>& TProjectTreeModel::ChildrenOf(
    const QModelIndex& parent) const {
    return parent.isValid() ? static_cast<TNode*>(parent.internalPointer())->Children : TopLevel;
}

QModelIndex TProjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const std::vector<TNode*>& children = ChildrenOf(parent);
    if (column != 0 || row < 0 || row >= static_cast<int>(children.size())) {
        return {};
    }
    return createIndex(row, 0, children[row]);
}

QModelIndex TProjectTreeModel::parent(const QModelIndex& index) const {
    if (!index.isValid()) {
        return {};
    }
    TNode* parent = static_cast<TNode*>(index.internalPointer())->Parent;
    return parent ? createIndex(parent->Row, 0, parent) : QModelIndex();
}

int TProjectTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) {
        return 0;
    }
    return static_cast<int>(ChildrenOf(parent).size());
}

int TProjectTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant TProjectTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const TNode& node = *static_cast<TNode*>(index.internalPointer());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return node.Caption;
        case Qt::DecorationRole:
            return node.IsFolder ? FolderIcon : FileIcon;
        default:
            return {};
    }
}

}  // namespace brimlow
