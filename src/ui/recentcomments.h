// The commit comments used last, kept in the settings file: newest first, each
// at most once, at most RecentCommentCount of them.
#pragma once

#include <QString>
#include <QStringList>

namespace brimlow {

class TSettingsIni;

inline constexpr int RecentCommentCount = 10;

// The comments kept in `settings`, newest first.
QStringList ReadRecentComments(const TSettingsIni& settings);

// Puts `comment` first among the kept comments (a blank one is not kept); the
// oldest beyond RecentCommentCount is dropped. A failed write is ignored: the
// list is a convenience.
void RememberComment(TSettingsIni& settings, const QString& comment);

// A comment as one line of the settings file ("\" and line breaks escaped),
// and back.
QString EscapeComment(const QString& comment);
QString UnescapeComment(const QString& line);

}  // namespace brimlow
