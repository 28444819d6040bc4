#pragma once
// A click beside an open completion list closes the list and still does what it was for: the
// completer alone would use it up (and Qt the release after it), so the user's first click after
// typing, on a button or another box say, did nothing.
class QCompleter;

// Lets the clicks beside the completer's list through to what they were aimed at.
void PassClicksBesideList(QCompleter *ACompleter);
