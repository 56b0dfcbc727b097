#pragma once
// What the set-up prints of the database's texts, made safe and readable
// on a terminal: a name stored with an escape sequence or a line break
// shows it escaped (platform::text::Escaped) instead of acting on the terminal, and
// the columns of the user list line up whatever the script of the names.
#include "platform/data/RowSet.h"
#include "platform/text/EscapedText.h"

#include <QString>

// The columns a terminal gives the text: none for a combining mark or a
// format character, two for a wide one (most East Asian), one for others.
int TerminalWidth(const QString& text);

// The department's users (setup::ListUsers) as lines of four columns, ID,
// Name, Status and Rights, under a heading, each text escaped and padded
// to the widest of its column.
QString UserTable(const platform::RowSet& users);
