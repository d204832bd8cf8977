/*
 * Turns a blame result into a shaded table. SetResult takes over the lines, and MeasureRevisions
 * gathers what the lines of one revision share, so a cell costs a lookup by revision number
 * instead of a fresh date conversion. data() answers from the line and that lookup, and takes the
 * row's shade from Background. Revision 0 stands both for a line without a revision and for no
 * hover, so it has no entry in Looks.
 */
#include "ui/blamemodel.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

#include "base/markedtext.h"
#include "desktop/desktopsupport.h"
#include "ui/historymodel.h"

namespace brimlow {

namespace {

constexpr int TabWidth = 8;
// The tints mixed into the window's base colour: committed lines by age,
// lines not yet committed, and the revision under the mouse.
const QColor AgeTint(40, 90, 200);
const QColor LocalTint(230, 140, 20);
const QColor HoverTint(250, 215, 60);

// Moves each colour channel from `base` towards `tint` by `share`, 0 leaving the base and 1 giving
// the tint. On a white base, AgeTint at 0.40 gives red 255 - 215 * 0.40 = 169, green 189 and blue
// 233.
QColor Mix(const QColor& base, const QColor& tint, double share) {
    auto channel = [share](int from, int to) { return qRound(from + (to - from) * share); };
    return QColor(channel(base.red(), tint.red()), channel(base.green(), tint.green()),
                  channel(base.blue(), tint.blue()));
}

}  // namespace

QString ExpandTabs(const std::string& text) {
    QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (!decoded.contains('\t')) {
        return decoded;
    }
    QString expanded;
    expanded.reserve(decoded.size() + TabWidth);
    for (QChar c : decoded) {
        if (c == '\t') {
            // Counts the columns already written, not the characters read, so earlier tabs are
            // included. At column 3 a tab adds 5 blanks; at column 8 it adds a full 8.
            expanded.append(QString(TabWidth - expanded.size() % TabWidth, ' '));
        } else {
            expanded.append(c);
        }
    }
    return expanded;
}

TBlameModel::TBlameModel(QObject* parent) : QAbstractTableModel(parent) {}

void TBlameModel::SetResult(TBlameResult result) {
    beginResetModel();
    Blame = std::move(result);
    // A revision number hovered in the old result could also occur in the new one and would light
    // up rows without the mouse being there.
    Hover = 0;
    // Runs inside the reset, so no view can read the new lines together with the old Looks.
    MeasureRevisions();
    endResetModel();
}

// Ages spread evenly over the revisions shown, oldest first, so a file with
// one old and many recent revisions still shows each step.
void TBlameModel::MeasureRevisions() {
    Looks.clear();
    Widest = 0;
    std::vector<std::int32_t> revisions;
    for (const TBlameLine& line : Blame.Lines) {
        Widest = std::max(Widest, static_cast<int>(line.Text.size()));
        // try_emplace succeeds only on a revision's first line, so author and date are taken from
        // that line and each revision enters the list once.
        if (line.Revision > 0 && Looks.try_emplace(line.Revision).second) {
            revisions.push_back(line.Revision);
            TRevisionLook& look = Looks[line.Revision];
            look.Author = QString::fromStdString(line.Author);
            look.Date = LocalDateText(line.Date);
        }
    }
    std::sort(revisions.begin(), revisions.end());
    // Four revisions get the ages 0, 33, 66 and 100. The lower bound of 1 keeps the divisor from
    // being 0 for a single revision, which gets 100 below.
    const int steps = std::max<int>(1, static_cast<int>(revisions.size()) - 1);
    for (std::size_t i = 0; i < revisions.size(); ++i) {
        Looks[revisions[i]].Age = revisions.size() == 1 ? 100 : static_cast<int>(i) * 100 / steps;
    }
}

const TBlameLine* TBlameModel::Line(int row) const {
    return row >= 0 && row < rowCount() ? &Blame.Lines[static_cast<std::size_t>(row)] : nullptr;
}

// Null for a row outside the table and for a line without a revision; callers must handle both.
const TBlameModel::TRevisionLook* TBlameModel::Look(int row) const {
    const TBlameLine* line = Line(row);
    auto found = line ? Looks.find(line->Revision) : Looks.end();
    return found == Looks.end() ? nullptr : &found->second;
}

std::int32_t TBlameModel::RowRevision(int row) const {
    const TBlameLine* line = Line(row);
    return line ? line->Revision : 0;
}

void TBlameModel::SetHoverRevision(std::int32_t revision) {
    if (revision == Hover) {
        return;
    }
    Hover = revision;
    if (rowCount() > 0) {
        // Rows of the old and the new revision may lie anywhere, so the whole table is announced,
        // but limited to the background role.
        emit dataChanged(index(0, 0), index(rowCount() - 1, bcCount - 1), {Qt::BackgroundRole});
    }
}

int TBlameModel::Age(int row) const {
    const TRevisionLook* look = Look(row);
    return look ? look->Age : (Line(row) && Blame.LocalEdits() ? 100 : 0);
}

// Hover wins over the local tint, and that over age. The age share runs from 0.04 for the oldest
// to 0.40 for the newest; age 50 gives 0.22. The test for 0 keeps lines without a revision from
// counting as hovered when nothing is.
QColor TBlameModel::Background(int row) const {
    const QColor base = QGuiApplication::palette().color(QPalette::Base);
    const std::int32_t revision = RowRevision(row);
    if (Hover != 0 && revision == Hover) {
        return Mix(base, HoverTint, 0.75);
    }
    if (revision == 0 && Blame.LocalEdits()) {
        return Mix(base, LocalTint, 0.45);
    }
    return Mix(base, AgeTint, 0.04 + 0.36 * Age(row) / 100.0);
}

int TBlameModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Blame.Lines.size());
}

int TBlameModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : bcCount;
}

QVariant TBlameModel::data(const QModelIndex& index, int role) const {
    const TBlameLine* line = Line(index.row());
    if (line == nullptr) {
        return {};
    }
    if (role == Qt::BackgroundRole) {
        return QBrush(Background(index.row()));
    }
    const TRevisionLook* look = Look(index.row());
    // Relies on the column order in TColumn: line and revision, the two numeric columns, come
    // first.
    if (role == Qt::TextAlignmentRole && index.column() <= bcRevision) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role == Qt::ToolTipRole && index.column() == bcDate && look) {
        return QString::fromStdString(line->Date);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
        case bcLine:
            return index.row() + 1;
        case bcRevision:
            return line->Revision > 0 ? QString::number(line->Revision) : QString("-");
        case bcAuthor:
            return look ? look->Author
                        : (Blame.LocalEdits() ? Tr("not committed") : Tr("before the range"));
        case bcDate:
            return look ? look->Date : QString();
        case bcText:
            return ExpandTabs(line->Text);
        default:
            return {};
    }
}

QVariant TBlameModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Must follow the order of TColumn. The static array holds the untranslated texts; Tr runs on
    // each call.
    static const char* const Headers[bcCount] = {TrNoop("Line"), TrNoop("Revision"),
                                                 TrNoop("Author"), TrNoop("Date"), TrNoop("Text")};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= bcCount) {
        return {};
    }
    return Tr(Headers[section]);
}

// `row` is not checked here; FindRow passes only rows within the table. The text is searched with
// its tabs unexpanded.
bool TBlameModel::RowMatches(int row, const QString& text) const {
    const TBlameLine& line = Blame.Lines[static_cast<std::size_t>(row)];
    return QString::fromUtf8(line.Text.data(), static_cast<qsizetype>(line.Text.size()))
               .contains(text, Qt::CaseInsensitive) ||
           QString::fromStdString(line.Author).contains(text, Qt::CaseInsensitive);
}

int TBlameModel::FindRow(const QString& text, int from, bool forward) const {
    const int rows = rowCount();
    if (text.isEmpty() || rows == 0) {
        return -1;
    }
    // Without a start row the search begins just outside the table, so the first step lands on row
    // 0, or on the last row when going backward. The start row itself is tried last, so a sole
    // match is found again.
    int row = from >= 0 ? from : (forward ? -1 : rows);
    for (int step = 0; step < rows; ++step) {
        row = forward ? (row + 1) % rows : (row - 1 + rows) % rows;
        if (RowMatches(row, text)) {
            return row;
        }
    }
    return -1;
}

}  // namespace brimlow
