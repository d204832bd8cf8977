/*
 * Keeps the latest commit comments in the settings, newest first, one numbered key each.
 * RememberComment reads the stored list, puts the new comment in front and rewrites the slots.
 * Comments are escaped into a single line on writing and unescaped on reading.
 */
#include "ui/recentcomments.h"

#include <exception>

#include "app/settingsini.h"
#include "masks/blanktext.h"

namespace brimlow {

namespace {

constexpr const char* Section = "CommitForm";

std::string Key(int index) {
    return "RecentComment" + std::to_string(index);
}

}  // namespace

QString EscapeComment(const QString& comment) {
    QString line;
    for (QChar c : comment) {
        if (c == u'\\') {
            // Doubled, so that a typed backslash followed by "n" does not come back as a line
            // break.
            line += "\\\\";
        } else if (c == u'\n') {
            line += "\\n";
        } else if (c == u'\r') {
            line += "\\r";
        } else {
            line += c;
        }
    }
    return line;
}

QString UnescapeComment(const QString& line) {
    QString comment;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A backslash that ends the line has nothing to escape and is kept.
        if (line[i] != u'\\' || i + 1 == line.size()) {
            comment += line[i];
            continue;
        }
        QChar next = line[++i];
        comment += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
    }
    return comment;
}

QStringList ReadRecentComments(const TSettingsIni& settings) {
    QStringList comments;
    for (int i = 0; i < RecentCommentCount; ++i) {
        QString line = QString::fromStdString(settings.ReadString(Section, Key(i), ""));
        if (!line.isEmpty()) {
            comments << UnescapeComment(line);
        }
    }
    return comments;
}

void RememberComment(TSettingsIni& settings, const QString& comment) {
    if (IsBlankText(comment)) {
        return;
    }
    QStringList comments = ReadRecentComments(settings);
    // A repeated comment moves to the front instead of being listed twice.
    comments.removeAll(comment);
    comments.prepend(comment);
    try {
        // The list can be one longer than RecentCommentCount: the oldest then gets no slot. Slots
        // past its end are emptied, which reading skips.
        for (int i = 0; i < RecentCommentCount; ++i) {
            settings.WriteString(
                Section, Key(i),
                i < comments.size() ? EscapeComment(comments[i]).toStdString() : std::string());
        }
    } catch (const std::exception&) {
        // The settings file cannot be written: the comment is only not offered again.
    }
}

}  // namespace brimlow
